// Registers the object kinds the capture tool builds with the object
// factory: every kind of the main library, then the capture tool's own
// forms in place of those that follow its own rules (texts, shapes, lines,
// pictures, creative pens, tables, groups, questions), and its bullet rule
// for paragraphs read back from the editor. The capture program calls it once at
// start-up, in place of the main library's registration; calling it again
// is harmless.
#pragma once

namespace capture {

void RegisterCaptureAnnotationKinds();

} // namespace capture
