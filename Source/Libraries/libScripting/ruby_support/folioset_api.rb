# The services lesson scripts rely on: the event hub the host's event texts
# call, the script threads that advance on each tick, and the page recorder
# that records, stores and plays back a page's changes.
require 'singleton'
require 'rexml/document'
include REXML

# The time scripts see, in seconds as a Float. Tests put a clock of their own.
module ScriptClock
  @source = lambda { Time.now.to_f }

  def self.source=(source)
    @source = source
  end

  def self.now
    @source.call
  end
end

# A script thread: a Fiber that the host's tick resumes once. It gives the
# tick back when it waits, so an animation never holds the program up.
class StoppableThread
  @@threads = []

  def initialize(&body)
    @wake_at = nil
    @fiber = Fiber.new do
      begin
        body.call(self)
      rescue Exception
        # A failing script thread ends quietly.
      end
      :done
    end
    @@threads << self
  end

  # Waits the seconds of script time, giving each tick back meanwhile.
  def wait(seconds)
    @wake_at = ScriptClock.now + seconds.to_f
    Fiber.yield while ScriptClock.now < @wake_at
    @wake_at = nil
  end

  # Gives this tick back.
  def pass
    Fiber.yield
  end

  def alive?
    @fiber.alive?
  end

  def stop
    @@threads.delete(self)
  end

  def resume
    return unless @fiber.alive?
    return if @wake_at && ScriptClock.now < @wake_at
    @fiber.resume
  end

  def self.run_all
    @@threads.dup.each do |thread|
      begin
        thread.resume
      rescue Exception
        thread.stop
      end
    end
    @@threads.delete_if { |thread| !thread.alive? }
  end

  def self.threads
    @@threads
  end

  def self.stop_all_threads
    @@threads = []
  end
end

def run_threads
  StoppableThread.run_all
end

class Event
  def self.initialize
    @@observers = {:page_loaded => [], :annotation_moved => []}
  end

  def self.update_method(type)
    "update_#{type}".to_sym
  end

  def self.observer?(type, o)
    o.respond_to?(:update) || o.respond_to?(update_method(type)) || o.respond_to?(:call)
  end

  def self.add_observer(type, o)
    @@observers[type] ||= []
    if observer?(type, o)
      @@observers[type] << o
      puts "Added observer " + o.inspect + " for " + type.to_s
      return
    end
    begin
      @@observers[type] << Object.instance_method(o.to_sym).bind(self)
    rescue NameError
      puts "Symbol #{o} does not exist"
    rescue Exception
      puts "Unable to add #{o} to observer list"
    end
  end

  def self.fire_event(type, args)
    list = @@observers[type]
    return if list.nil?
    list.dup.each do |o|
      o.send(update_method(type), args) if o.respond_to?(update_method(type))
      o.update(args) if o.respond_to?(:update)
      o.call(args) if o.respond_to?(:call)
    end
  end

  def self.remove_observer(type, o)
    list = @@observers[type] || []
    if observer?(type, o)
      list.delete(o)
      return
    end
    begin
      method = Object.instance_method(o.to_sym).bind(self)
      raise NameError unless list.delete(method)
    rescue Exception
      puts "Observer not found"
    end
  end

  def self.observers
    @@observers
  end

  def self.debug
    p @@observers
  end
end

Event.initialize

def animation_occurs(annotation)
  settings = annotation.properties
  settings && settings["animation_occurs"]
end

Event.add_observer(:page_entered, lambda { |args|
  Document.current.current_page.annotations_animated_when(1).each do |a|
    a.do_animation
  end
})
Event.add_observer(:annotation_clicked, lambda { |args|
  a = args[:annotation]
  a.do_animation if a && animation_occurs(a) == 0
})
puts "Loaded Folioset Events.."

# One recording: its steps, the page as it was and the objects pen strokes
# made while it ran.
class Animation
  attr_accessor :animation_steps, :original_state, :animation_created_objects, :last_event_time

  def initialize
    @animation_steps = []
    @original_state = {}
    @animation_created_objects = {}
    @last_event_time = 0
  end

  def set_initial_state(state)
    @original_state = state
  end

  def initial_state
    @original_state
  end

  def add_event(e)
    now = ScriptClock.now
    @animation_steps.last[:next_delay] = now - @last_event_time unless @animation_steps.empty?
    @last_event_time = now
    @animation_steps << e
  end

  def play
    Animator.restore_state(@original_state)
    steps = @animation_steps
    created = @animation_created_objects
    StoppableThread.new do |thread|
      line = nil
      steps.each do |step|
        a = Annotation.new
        a.guid = step[:guid]
        case step[:type]
        when "moved" then a.position = [step[:x], step[:y]]
        when "rotated" then a.rotation = step[:angle]
        when "sized" then a.size = [step[:w], step[:h]]
        when "pen_creation"
          if line.nil?
            line = Line.new
            line.add_point([step[:x], step[:y]])
            Document.current.current_page.add_annotation(line)
          else
            line.add_point([step[:x], step[:y]])
          end
        when "pen_creation_finished"
          Document.current.current_page.delete_annotation(line) if line
          entry = created[step[:guid]]
          Animator.add_from_xml(Document.current.current_page, entry[:xml]) if entry
        when "clicked" then a.demo_animation
        end
        line = nil unless step[:type] == "pen_creation"
        print "-"
        Document.current.draw
        thread.wait(step[:next_delay]) if step[:next_delay]
      end
    end
  end
end

# Records the changes of the current page while it records; several
# recordings can be made one after another.
class Animator
  # Each change of document loads this file again: constants kept from the
  # first load spare Ruby's "already initialized constant" warnings.
  THINNED = ["moved", "rotated", "sized"] unless defined?(THINNED)
  QUIET_TIME = 0.025 unless defined?(QUIET_TIME)

  def initialize
    @is_recording = false
    @recordings = []
    @original_state = {}
    @newly_added_annotations = {}
    @last_event_time = ScriptClock.now
    @last_args_before_event_time = nil
    @page_id = nil
  end

  # The page the recording under way, or the last one, was made on.
  attr_reader :page_id

  def recording?
    @is_recording
  end

  def self.current_page_id
    page = Document.current.current_page
    page && page.unique_page_id
  end

  def start_recording
    return if @is_recording
    animation = Animation.new
    @is_recording = true
    @page_id = Animator.current_page_id
    @original_state = Animator.save_state
    animation.set_initial_state(@original_state)
    @recordings << animation
  end

  def stop_recording
    return unless @is_recording
    record_waiting
    @is_recording = false
    get_last_animation.animation_created_objects = @newly_added_annotations
    Animator.restore_state(@original_state)
  end

  # The page's objects by GUID, in page order, each with its XML. Objects
  # that share a GUID each keep their own entry, under their id.
  def self.save_state
    state = {}
    Document.current.current_page.annotations.each do |a|
      guid = a.properties["guid"]
      key = state.key?(guid) ? "#{guid}##{a.annotation_id}" : guid
      state[key] = {:xml => a.xml}
    end
    state
  end

  def self.restore_state(state)
    page = Document.current.current_page
    return if page.nil?
    page.annotations.each { |a| page.delete_annotation(a) }
    state.each_value do |entry|
      begin
        add_from_xml(page, entry[:xml])
      rescue Exception
        # An object whose XML no longer reads stays away.
      end
    end
  end

  # Puts an object made from XML on the page. The page still keeps the
  # objects it removed, for undo, under their GUIDs, and a lookup by GUID
  # would find such an object first: the new one is found by its own address.
  def self.add_from_xml(page, xml)
    made = Annotation.create_from_xml(xml)
    return nil if made.nil?
    made.guid = ""
    page.add_annotation(made)
  end

  def get_animations
    @recordings
  end

  def get_last_animation
    @recordings.last
  end

  def add_recording_event(args)
    return if !@is_recording || args.nil?
    unless THINNED.include?(args[:type])
      get_last_animation.add_event(args)
      return
    end
    waiting = @last_args_before_event_time
    if waiting.nil?
      @last_args_before_event_time = args
      @last_event_time = ScriptClock.now
    elsif waiting[:guid] != args[:guid] || waiting[:type] != args[:type]
      record_waiting
      @last_event_time = ScriptClock.now
      @last_args_before_event_time = args
    end
    record_waiting if ScriptClock.now - @last_event_time > QUIET_TIME
  end

  def update_annotation_moved(args)
    add_step(args, "moved", guid_of(args))
  end

  def update_annotation_rotating(args)
    add_step(args, "rotated", guid_of(args))
  end

  def update_annotation_resizing(args)
    add_step(args, "sized", guid_of(args))
  end

  def update_annotation_pen_creation(args)
    add_step(args, "pen_creation", "annotation.empty")
  end

  def update_annotation_pen_creation_finished(args)
    guid = guid_of(args)
    @newly_added_annotations[guid] = {:xml => args[:annotation].xml} if @is_recording
    add_step(args, "pen_creation_finished", guid)
  end

  def update_annotation_clicked(args)
    add_step(args, "clicked", guid_of(args))
  end

  private

  def guid_of(args)
    args[:annotation].properties["guid"]
  end

  def add_step(args, type, guid)
    return unless @is_recording
    args[:type] = type
    args[:guid] = guid
    add_recording_event(args)
  end

  def record_waiting
    return if @last_args_before_event_time.nil?
    get_last_animation.add_event(@last_args_before_event_time)
    @last_args_before_event_time = nil
  end
end

class Recorder
  EVENTS = [:annotation_moved, :annotation_rotating, :annotation_resizing, :annotation_pen_creation,
            :annotation_pen_creation_finished, :annotation_clicked] unless defined?(EVENTS)

  def self.initialize
    @@animators = []
    @@playing = nil
    @@playing_page_id = nil
  end

  def self.animators
    @@animators
  end

  def self.start_recording
    animator = Animator.new
    EVENTS.each { |type| Event.add_observer(type, animator) }
    animator.start_recording
    @@animators << animator
  end

  # Only a recording under way ends here, and only on the page it was made
  # on: the playback strip's stop comes here too, and would otherwise store
  # the last recording of any page as this page's own, with that page's
  # objects.
  def self.stop_recording
    animator = @@animators.last
    return if animator.nil? || !animator.recording?
    return if animator.page_id != Animator.current_page_id
    animator.stop_recording
    animation = animator.get_last_animation
    Document.current.current_page.set_page_script(serialize_animation(animation)) if animation
  end

  def self.play_recording
    text = Document.current.current_page.page_script
    return if text.nil?
    @@playing = deserialize_animation(text)
    @@playing_page_id = Animator.current_page_id
    @@playing.play
  end

  # Pausing and rewinding end the playback under way; rewinding also puts
  # the page back as it was before the recording, on the page that played
  # it only: another page keeps its own objects.
  def self.pause_playback
    StoppableThread.stop_all_threads
  end

  def self.rewind_playback
    StoppableThread.stop_all_threads
    return if @@playing.nil? || @@playing_page_id != Animator.current_page_id
    Animator.restore_state(@@playing.initial_state)
  end

  STEP_NUMBERS = {"moved" => [[:x, "x"], [:y, "y"]], "pen_creation" => [[:x, "x"], [:y, "y"]],
                  "rotated" => [[:angle, "angle"]], "sized" => [[:w, "width"], [:h, "height"]]} unless
    defined?(STEP_NUMBERS)

  def self.serialize_animation(animation)
    document = REXML::Document.new
    root = document.add_element("animation")
    original = root.add_element("original_state")
    animation.original_state.each_value { |entry| add_object_xml(original, entry[:xml]) }
    created = root.add_element("animation_created")
    animation.animation_created_objects.each_value { |entry| add_object_xml(created, entry[:xml]) }
    steps = root.add_element("animation_steps")
    animation.animation_steps.each do |step|
      element = steps.add_element(step[:type].to_s)
      element.add_attribute("next_delay", step[:next_delay].to_f.to_s) if step.key?(:next_delay)
      element.add_attribute("xml:id", step[:guid].to_s)
      (STEP_NUMBERS[step[:type]] || []).each do |key, name|
        element.add_attribute(name, step[key].to_f.to_s)
      end
    end
    out = ""
    document.write(out)
    out
  end

  def self.deserialize_animation(text)
    document = REXML::Document.new(text)
    root = document.root
    raise ArgumentError, "not a recording" if root.nil? || root.name != "animation"
    animation = Animation.new
    animation.set_initial_state(objects_of(root.elements["original_state"]))
    animation.animation_created_objects = objects_of(root.elements["animation_created"])
    steps = root.elements["animation_steps"]
    (steps ? steps.elements.to_a : []).each do |element|
      step = {:type => element.name, :guid => element.attributes["xml:id"].to_s,
              :next_delay => element.attributes["next_delay"].to_f}
      (STEP_NUMBERS[element.name] || []).each { |key, name| step[key] = element.attributes[name].to_f }
      animation.animation_steps << step
    end
    animation
  end

  def self.add_object_xml(parent, xml)
    object = REXML::Document.new(xml.to_s).root
    parent.add_element(object) if object
  end

  def self.objects_of(element)
    objects = {}
    return objects if element.nil?
    element.elements.each do |object|
      guid = object.attributes["xml:id"].to_s
      key = objects.key?(guid) ? "#{guid}##{objects.size}" : guid
      objects[key] = {:xml => object.to_s}
    end
    objects
  end
end

Recorder.initialize
puts "Loaded Folioset API"

# --- Object animations ------------------------------------------------------
#
# Each running animation is one script thread that changes its object step by
# step and redraws the page after each step.
class ObjectAnimation
  @@running = {}

  def display_name
    "BasicAnimation"
  end

  def available_options
    nil
  end

  def display_name_for_option(i = nil)
    nil
  end

  # An animation with options names them here; they are numbered from 1.
  def self.offers_options(names)
    define_method(:available_options) { (1..names.size).to_a }
    define_method(:display_name_for_option) { |i = nil| i.nil? ? nil : names[i - 1] }
  end

  def option_for_annotation(a)
    settings = a && a.properties
    value = settings && settings["animation_options"]
    return 0 if value.nil?
    return 1 if value < 1 && !available_options.nil?
    value
  end

  def tick_amount_for_annotation(a)
    settings = a && a.properties
    speed = settings && settings["animation_speed"]
    case speed
    when 0 then 3.0
    when 1 then 1.0
    when 2 then 0.333
    else 1
    end
  end

  def repeat_amount_for_annotation(a)
    settings = a && a.properties
    repeats = settings && settings["animation_repeats"]
    return 1 if repeats.nil?
    return 1 if repeats > 10
    return repeats if repeats >= 0
    return 1000 if repeats == -1
    1
  end

  # The animation loop: the block gets the step counter of the pass and says
  # whether the pass goes on.
  def linear_animation(a, &step)
    ticks = tick_amount_for_annotation(a)
    repeats = repeat_amount_for_annotation(a)
    key = ObjectAnimation.key_of(a)
    thread = StoppableThread.new do |me|
      passes = 0
      c = 0
      loop do
        going = step.call(c)
        c += 1
        me.wait(0.025 / ticks)
        Document.current.draw
        next if going
        passes += 1
        break if passes >= repeats
        repeats = repeat_amount_for_annotation(a)
        me.wait(0.5)
        c = 0
      end
      ObjectAnimation.forget(key, me)
    end
    (@@running[key] ||= []) << thread
    thread
  end

  def self.key_of(a)
    guid = a.guid.to_s
    return guid unless guid.empty?
    settings = a.properties
    (settings && settings["guid"]).to_s
  end

  def self.forget(key, thread)
    list = @@running[key]
    return if list.nil?
    list.delete(thread)
    @@running.delete(key) if list.empty?
  end

  # Ends every running animation of the object.
  def self.stop_animation_for_annotation(annotation)
    list = @@running.delete(key_of(annotation)) || []
    list.each { |thread| thread.stop }
  end

  def self.running
    @@running
  end
end

class SlideAnimation < ObjectAnimation
  offers_options ["Left", "Right", "Top", "Bottom", "Top Left", "Top Right", "Bottom Left", "Bottom Right"]

  # The place outside the page the object slides from or to (the page is
  # 800 wide).
  def end_point(start, size, option)
    finish = Point.new([start.x, start.y])
    finish.x = -(size.width + 100) if [1, 5, 7].include?(option)
    finish.x = 900 if [2, 6, 8].include?(option)
    finish.y = -(size.height + 100) if [3, 5, 6].include?(option)
    finish.y = 1000 if [4, 7, 8].include?(option)
    finish
  end

  def animate(a)
    place = a.position
    start = Point.new([place.x, place.y])
    size = a.size
    finish = end_point(start, size, option_for_annotation(a))
    path = start - finish
    kept = nil
    linear_animation(a) do |c|
      if c == 0
        now = a.position
        kept = Point.new([now.x, now.y])
        a.position = finish
      end
      if c > 20
        a.position = kept
        false
      else
        a.position = finish + path * share(c)
        true
      end
    end
  end
end

class FlyInAnimation < SlideAnimation
  def display_name
    "Fly In"
  end

  def share(c)
    c / 20.0
  end
end

class FlyOutAnimation < SlideAnimation
  def display_name
    "Fly Out"
  end

  def share(c)
    1 - c / 20.0
  end
end

class ShrinkGrowAnimation < ObjectAnimation
  def display_name
    "Shrink and Grow"
  end

  def animate(a)
    factor = nil
    linear_animation(a) do |c|
      if c == 0
        settings = a.properties
        factor = settings && settings["animation_options"] == 1 ? 1.05 : 0.952380952380
      end
      a.scale_in_place(factor)
      if c == 21
        # The next pass goes the other way.
        a.set_property({"animation_options" => factor < 1 ? 1 : 0})
        false
      else
        true
      end
    end
  end
end

class SpinAnimation < ObjectAnimation
  offers_options ["Clockwise", "Counter-Clockwise"]

  def display_name
    "Spin"
  end

  def direction(option)
    case option
    when 1 then 1
    when 2 then -1
    else raise ArgumentError, "no spin direction #{option}"
    end
  end

  def animate(a)
    option = option_for_annotation(a)
    linear_animation(a) do |c|
      angle = (a.rotation + direction(option) * (100 - (0.25 * c) ** 2)) % 360
      a.rotation = angle
      going = true
      if c >= 33
        if angle > 25 && angle < 345
          a.rotation = angle + 35
        else
          a.rotation = 0
          going = false
        end
      end
      going
    end
  end
end

class FadeInAnimation < ObjectAnimation
  def display_name
    "Fade In"
  end

  def animate(a)
    linear_animation(a) do |c|
      a.transparency = c / 75.0
      c < 75
    end
  end
end

class FadeOutAnimation < ObjectAnimation
  def display_name
    "Fade Out"
  end

  # Ends one step short of clear, as lessons have always shown it.
  def animate(a)
    linear_animation(a) do |c|
      a.transparency = 1 - c / 75.0
      c < 74
    end
  end
end

class FlipAnimation < ObjectAnimation
  offers_options ["Middle Vertical", "Middle Horizontal", "Left Edge", "Right Edge", "Top Edge", "Bottom Edge"]
  NAMES = {1 => "middle horizontal", 2 => "top animation", 3 => "left animation", 4 => "right animation",
           5 => "top animation", 6 => "bottom animation"} unless defined?(NAMES)

  def display_name
    "Flip around axis"
  end

  def animate(a)
    option = option_for_annotation(a)
    return nil if option == 0
    puts NAMES[option] if NAMES[option]
    start_size = a.size
    w = start_size.width
    h = start_size.height
    place = a.position
    x = place.x
    y = place.y
    vertical = [1, 3, 4].include?(option)
    step = (vertical ? w : h) / 20.0
    linear_animation(a) do |c|
      if c < 20
        flip_step(a, option, step, -1)
        true
      elsif c == 20
        vertical ? a.mirror_horizontal! : a.mirror_vertical!
        true
      elsif c <= 40
        flip_step(a, option, step, 1)
        true
      else
        finish(a, option, step, w, h, x, y)
        false
      end
    end
  end

  # One step of narrowing (sign -1) or widening (sign 1).
  def flip_step(a, option, step, sign)
    narrowing = sign < 0
    case option
    when 1
      a.size.width = a.size.width + sign * step
      a.position.x = a.position.x - sign * step / 2.0
    when 2
      a.size.height = a.size.height + sign * step
      a.position.y = a.position.y - sign * step / 2.0
    when 3
      a.size.width = a.size.width + sign * step
      a.position.x = a.position.x - step unless narrowing
    when 4
      a.size.width = a.size.width + sign * step
      a.position.x = a.position.x + step if narrowing
    when 5
      a.size.height = a.size.height + sign * step
      a.position.y = a.position.y - step unless narrowing
    when 6
      a.size.height = a.size.height + sign * step
      a.position.y = a.position.y + step if narrowing
    end
  end

  def finish(a, option, step, w, h, x, y)
    case option
    when 1 then a.size.width = w; a.position.x = x
    when 2 then a.size.height = h; a.position.y = y
    when 3 then a.size.width = w; a.position.x = x - 20 * step
    when 4 then a.size.width = w; a.position.x = x + 20 * step
    when 5 then a.size.height = h; a.position.y = y - 20 * step
    when 6 then a.size.height = h; a.position.y = y + 20 * step
    end
  end
end

class ObjectAnimationFactory
  @@animation_classes = [FlyInAnimation, FlyOutAnimation, ShrinkGrowAnimation, SpinAnimation, FadeInAnimation,
                         FadeOutAnimation, FlipAnimation]

  def self.initialize
    @@object_animations = {}
    @@object_animations_available_options = {}
    @@animation_classes.each do |kind|
      animation = kind.new
      name = animation.display_name
      @@object_animations[name] = kind
      options = animation.available_options
      @@object_animations_available_options[name] =
        options.nil? ? nil : options.map { |i| animation.display_name_for_option(i) }
    end
  end

  def self.animation(name)
    kind = @@object_animations[name]
    kind.nil? ? nil : kind.new
  end

  def self.available_animations
    @@object_animations.keys.sort
  end

  def self.available_options_for_animation(name)
    @@object_animations_available_options[name]
  end
end

ObjectAnimationFactory.initialize
puts "Loaded Folioset Animations.. v10a"
