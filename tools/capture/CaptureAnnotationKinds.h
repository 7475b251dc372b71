// The capture tool's own object kinds in the object factory: its Flash
// movies and videos (run on its own player host) and its document camera.
// The tool calls this at start-up, before it reads any object XML.
#pragma once

namespace capture {

// True when every kind was registered.
bool RegisterCaptureAnnotationKinds();

} // namespace capture
