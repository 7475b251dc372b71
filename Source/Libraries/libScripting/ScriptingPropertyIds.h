// The property codes through which the Ruby bindings and the document events
// read and write page objects, beyond the names the object library gives.
#pragma once

namespace Scripting {
namespace PropertyId {

const int LineColor = 1;
const int FillColor = 2;
const int LineWidth = 3;
const int Alpha = 4;
const int ObjectId = 7;
const int StartCap = 19;
const int EndCap = 20;
const int DashStyle = 21;
const int Text = 27;
const int LineEnds = 34;
const int PictureFillText = 37;
const int MirroredHorizontally = 50;
const int MirroredVertically = 51;
const int AnimationType = 65;
const int AnimationSpeed = 67;
const int AnimationOptions = 68;
const int AnimationOccurs = 69;
const int AnimationRepeats = 70;
const int Guid = 71;
const int Fill = 81;
const int FlyOutX = 123;
const int FlyOutY = 124;
const int ShapeConstrained = 145;
const int ShapeKind = 148;
const int ShapeFillValue = 172;

} // namespace PropertyId
} // namespace Scripting
