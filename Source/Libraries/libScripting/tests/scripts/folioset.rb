# The API script of the scripting tests: the classes the host reopens, with
# the plain Ruby parts the host relies on, and an event hub that records
# every event it is given.

class Array
  def x; self[0]; end
  def y; self[1]; end
  def x=(value); self[0] = value; end
  def y=(value); self[1] = value; end
  def width; self[0]; end
  def height; self[1]; end
  def width=(value); self[0] = value; end
  def height=(value); self[1] = value; end
end

class PointProxy
  attr_reader :owner, :point
  def initialize(owner, point); @owner = owner; @point = point; end
  def x; @point.x; end
  def y; @point.y; end
end

class SizeProxy
  attr_reader :owner, :size
  def initialize(owner, size); @owner = owner; @size = size; end
  def width; @size.width; end
  def height; @size.height; end
end

class FoliosetObject
  attr_reader :c_address
  def c_address=(address); @c_address = address; end
end

class Annotation < FoliosetObject
  attr_accessor :guid, :annotation_id
  attr_reader :xml
  def initialize(id = -1)
    @annotation_id = id
    @c_address = id
    @guid = ""
    @position = [0.0, 0.0]
    @size = [0.0, 0.0]
  end
end

class Line < Annotation
  attr_accessor :points
  def initialize(*arguments); super; @points = []; end
end

class Ink < Annotation
  attr_accessor :points
  def initialize(*arguments); super; @points = []; end
end

class CalligraphicLine < Annotation
  attr_accessor :points
  def initialize(*arguments); super; @points = []; end
end

class Text < Annotation
  attr_accessor :text
end

class Image < Annotation
  attr_accessor :path
end

class Document < FoliosetObject
  def self.current; Document.new; end
  def current_page; "current page"; end
end

class App < Object
end

class Page < FoliosetObject
end

module Event
  def self.fire_event(name, details)
    $fired << [name, details]
  end
end

class StoppableThread
  def self.stop_all_threads; $threads_stopped = true; end
end

$fired = []
$ticks = 0
def run_threads; $ticks += 1; end
