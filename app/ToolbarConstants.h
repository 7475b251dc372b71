// The identifiers of the main toolbar's buttons: the same strings name the
// buttons in the toolbar document and key the window's action map.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

namespace ToolbarConstants {

const CAtlString ID_PREVPAGE_BUTTON(L"Folioset.Toolbar.PrevPageButton");
const CAtlString ID_NEXTPAGE_BUTTON(L"Folioset.Toolbar.NextPageButton");
const CAtlString ID_ADDPAGE_BUTTON(L"Folioset.Toolbar.AddPageButton");
const CAtlString ID_OPENDOC_BUTTON(L"Folioset.Toolbar.OpenDocButton");
const CAtlString ID_SAVEDOC_BUTTON(L"Folioset.Toolbar.SaveDocButton");
const CAtlString ID_PASTE_BUTTON(L"Folioset.Toolbar.PasteButton");
const CAtlString ID_UNDO_BUTTON(L"Folioset.Toolbar.UndoButton");
const CAtlString ID_REDO_BUTTON(L"Folioset.Toolbar.RedoButton");
const CAtlString ID_DELETE_BUTTON(L"Folioset.Toolbar.DeleteButton");
const CAtlString ID_SCREENCURTAIN_BUTTON(L"Folioset.Toolbar.ScreenCurtainButton");
const CAtlString ID_FULLSCREEN_BUTTON(L"Folioset.Toolbar.FullscreenButton");
const CAtlString ID_SCREENSNAPPER_BUTTON(L"Folioset.Toolbar.ScreenSnapperButton");
const CAtlString ID_TABLE_BUTTON(L"Folioset.Toolbar.TableButton");
const CAtlString ID_SELECTTOOL_BUTTON(L"Folioset.Toolbar.SelectToolButton");
const CAtlString ID_PENTOOL_BUTTON(L"Folioset.Toolbar.PenToolButton");
const CAtlString ID_CALLIGRAPHICTOOL_BUTTON(L"Folioset.Toolbar.CalligraphicToolButton");
const CAtlString ID_FANCYPENTOOL_BUTTON(L"Folioset.Toolbar.FancyPenToolButton");
const CAtlString ID_ERASERTOOL_BUTTON(L"Folioset.Toolbar.EraserToolButton");
const CAtlString ID_LINETOOL_BUTTON(L"Folioset.Toolbar.LineToolButton");
const CAtlString ID_SHAPETOOL_BUTTON(L"Folioset.Toolbar.ShapeToolButton");
const CAtlString ID_REGULARPOLYGON_BUTTON(L"Folioset.Toolbar.RegularPolygonsButton");
const CAtlString ID_SHAPERECOGNITIONTOOL_BUTTON(L"Folioset.Toolbar.ShapeRecognitionToolButton");
const CAtlString ID_PRESENTATIONTOOL_BUTTON(L"Folioset.Toolbar.PresentationToolButton");
const CAtlString ID_FILLTOOL_BUTTON(L"Folioset.Toolbar.FillToolButton");
const CAtlString ID_TEXTTOOL_BUTTON(L"Folioset.Toolbar.TextToolButton");
const CAtlString ID_PROPERTIES_BUTTON(L"Folioset.Toolbar.PropertiesButton");
const CAtlString ID_TOGGLETOOLBARPOSITION_BUTTON(L"Folioset.Toolbar.ToggleToolbarPositionButton");
const CAtlString ID_ZOOM_BUTTON(L"Folioset.Toolbar.ZoomButton");
const CAtlString ID_SHOWLINKS_BUTTON(L"Folioset.Toolbar.ShowLinksButton");
const CAtlString ID_KEYBOARD_BUTTON(L"Folioset.Toolbar.KeyboardButton");
const CAtlString ID_CUSTOMIZETOOLBAR_BUTTON(L"Folioset.Toolbar.CustomizeToolbarButton");
const CAtlString ID_PRINT_BUTTON(L"Folioset.Toolbar.PrintButton");
const CAtlString ID_ALIGNMENT_BUTTON(L"Folioset.Toolbar.AlignmentButton");
const CAtlString ID_CLEARPAGE_BUTTON(L"Folioset.Toolbar.ClearPage");
const CAtlString ID_CLEARINK_BUTTON(L"Folioset.Toolbar.ClearInk");
const CAtlString ID_CLONEPAGE_BUTTON(L"Folioset.Toolbar.ClonePage");
const CAtlString ID_MATHTOOLS_BUTTON(L"Folioset.Toolbar.MeasurementToolButton");

} // namespace ToolbarConstants
