// Registers the object kinds the capture tool builds with the object
// factory: every kind of the main library, then the capture tool's own
// forms in place of those that follow its own rules (texts, shapes, lines,
// pictures, pens and highlighters, creative pens, tables, groups,
// questions, Flash movies and videos run on its own player host, the
// document camera), and its bullet rule for paragraphs read back from the
// editor. The capture program calls it once at start-up, in place of the
// main library's registration, before it reads any object XML; calling it
// again is harmless.
#pragma once

namespace capture {

// True when every kind was registered.
bool RegisterCaptureAnnotationKinds();

} // namespace capture
