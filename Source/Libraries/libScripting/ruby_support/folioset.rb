# The object model that lesson scripts see: points and sizes, the proxies
# the host hands out for positions and sizes, and the plain Ruby parts of the
# classes whose methods on the real page objects the host adds.
require 'singleton'

class Array
  def x; self[0]; end
  def y; self[1]; end
  def width; self[0]; end
  def height; self[1]; end
  def x=(value); self[0] = value; end
  def y=(value); self[1] = value; end
  def width=(value); self[0] = value; end
  def height=(value); self[1] = value; end
end

class Point < Array
  def -(other); Point.new([self[0] - other[0], self[1] - other[1]]); end
  def +(other); Point.new([self[0] + other[0], self[1] + other[1]]); end
  def *(factor); Point.new([self[0] * factor, self[1] * factor]); end
  def /(divisor); Point.new([self[0] / divisor, self[1] / divisor]); end
end

class Size < Array
end

# A position or size the host hands out: it writes itself back to its
# object whenever one of its two parts changes.
class PartsProxy
  def initialize(owner, value)
    @owner = owner
    @value = value
  end

  def self.parts(writer, *names)
    names.each do |name|
      define_method(name) { @value.send(name) }
      define_method("#{name}=") do |part|
        @value.send("#{name}=", part)
        @owner.send(writer, @value)
      end
    end
  end
end

class PointProxy < PartsProxy
  parts :position=, :x, :y
end

class SizeProxy < PartsProxy
  parts :size=, :width, :height
end

class FoliosetObject
  attr_accessor :c_address

  def initialize(address = 0)
    @c_address = address
  end
end

class Document < FoliosetObject
  def self.current
    Document.new
  end
end

class Page < FoliosetObject
end

class Annotation < FoliosetObject
  attr_accessor :annotation_id, :guid, :parent, :size, :position

  def initialize(id = -1)
    super(id)
    @size = Size.new
    @position = Point.new
    @annotation_id = id
    @guid = ""
    @xml = ""
  end

  def scale(s)
    self.size = [size.width * s, size.height * s]
  end

  # Scales about the centre: the corner moves by half the change.
  def scale_in_place(s)
    proxy = position
    proxy.x = proxy.x + size.width / 2.0 * (1 - s)
    proxy.y = proxy.y + size.height / 2.0 * (1 - s)
    scale(s)
  end

  def do_animation
    demo_animation
  end

  def demo_animation
    settings = properties
    name = settings && settings["animation_type"]
    return if name.nil? || name.to_s.empty?
    # A type the factory does not know ends the evaluation in an error.
    ObjectAnimationFactory.animation(name).animate(self)
  end

  def self.create_from_xml(xml)
    Annotation.new.from_xml(xml)
  end
end

class Line < Annotation
  def initialize(*arguments)
    super
    @points = []
    create_c_object
  end

  # A point the stroke does not take (the page refused it, or it is no
  # point) is not kept, and the error reaches the script.
  def add_point(point)
    return update unless point.is_a?(Array) && point.size == 2
    @points << point
    begin
      update
    rescue StandardError
      @points.pop
      raise
    end
  end

  def points
    @points
  end
end

class Ink < Annotation
  attr_accessor :points

  def initialize(*arguments)
    super
    @points = []
  end
end

class CalligraphicLine < Annotation
  attr_accessor :points

  def initialize(*arguments)
    super
    @points = []
  end
end

class Text < Annotation
  def initialize(text = nil)
    super()
    create_c_object
    @text = text.nil? ? "" : text.to_s
  end

  def text=(value)
    @text = value.to_s
    update
  end

  def text
    @text
  end
end

class Image < Annotation
  def initialize(path = nil)
    super()
    @path = path
    create_c_object
  end
end

class App
  include Singleton

  def self.add_menu(title, callback)
    instance.add_menu(title, callback)
  end

  def self.alert(text)
    instance.alert(text)
  end
end
