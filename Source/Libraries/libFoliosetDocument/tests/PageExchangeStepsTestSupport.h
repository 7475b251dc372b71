// Random steps that take objects off a page and put others in their place
// (a group, an ungroup, a replacement by a copy on the page or in a group,
// the eraser through a long stroke, each undone and redone at times), on
// pages filled to within one stroke of what a page may hold, among them one
// the page takes only by counting off what goes, each checked
// against what it should leave: a step the page refuses leaves the page and
// its undo as they were, and one it takes leaves what it should.
#pragma once

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AnnotationPen.h"
#include "AutoUndoCommand.h"
#include "FoliosetDocument.h"
#include "IAnnotation4Table.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

class CExchangeSteps
{
public:
    using Keep = std::function<CComPtr<IAnnotation4Base>(const CComPtr<IAnnotation4Base>&)>;

    // The count of full-page notes tells a refused erase from one that
    // missed its stroke.
    CExchangeSteps(CFoliosetDocument& document, std::mt19937& rng, Keep keep, const int& fullPageNotes)
        : m_document(document), m_rng(rng), m_keep(std::move(keep)), m_fullPageNotes(fullPageNotes)
    {
    }

    // The page's objects in order: ids and stroke points, a group's members
    // in brackets, a table's cells in braces.
    static std::string Describe(IAnnotation4Base* object) { return DescribeWith(object, nullptr, nullptr); }
    // The same, with `now` described in the place of the member `old`.
    static std::string DescribeWith(IAnnotation4Base* object, IAnnotation4Base* old, IAnnotation4Base* now)
    {
        if (object == nullptr)
            return "null";
        if (object == old)
            return Describe(now);
        std::ostringstream out;
        size_t longest = 0;
        out << PageObjects::IdOf(object) << ":" << CPagePointBudget::StrokePointsOf(object, longest);
        CComPtr<IAnnotation4Table> table = PageObjects::Query<IAnnotation4Table>(object, UUID_IAnnotation4Table);
        if (table != nullptr) {
            out << "{";
            for (int i = 0; i < table->GetCellCount(); ++i) {
                IAnnotation4Base* content = nullptr;
                if (table->GetCellContent(i, &content))
                    out << " " << DescribeWith(content, old, now);
            }
            out << "}";
        } else if (object->GetAnnotationType() == ANNOTATION_COLLECTION) {
            CComPtr<IAnnotation4List> members = PageObjects::ListOf(object);
            out << "[";
            for (unsigned i = 0; members != nullptr && i < members->GetCount(); ++i)
                out << (i ? " " : "") << DescribeWith(members->GetSubAnnotationByIndex(i), old, now);
            out << "]";
        }
        return out.str();
    }
    static std::vector<std::string> Contents(INotePageModel& page)
    {
        CAtlArray<ANNOTATION_ID> ids;
        page.GetAnnotationIDArray(ids);
        std::vector<std::string> objects;
        for (size_t i = 0; i < ids.GetCount(); ++i)
            objects.push_back(Describe(page.FindInMasterList(ids[i])));
        return objects;
    }
    static std::string Text(const std::vector<std::string>& objects)
    {
        std::string text;
        for (const std::string& object : objects)
            text += (text.empty() ? "" : " ") + object;
        return text;
    }

    // One step on the controller's page; its name. What the page holds that
    // the step should not have left goes into `wrong`.
    std::string Step(CNotePageController& controller, std::string& wrong)
    {
        m_controller = &controller;
        m_model = controller.GetModel().get();
        if (m_model == nullptr || m_model->IsKeptAsStored())
            return "exchange on no page";
        switch (m_rng() % 6) {
        case 0:
            return Fill(wrong);
        case 1:
            return Group(wrong);
        case 2:
            return Ungroup(wrong);
        case 3:
            return Replace(wrong);
        case 4:
            return ReplaceMember(wrong);
        default:
            return Erase(wrong);
        }
    }

    // An exchange at the limit that the page takes only by counting off
    // what goes: the page filled to within a stroke, then an object holding
    // more points than the room left put in its copy's place, grouped with
    // another or ungrouped.
    std::string Weighed(CNotePageController& controller, std::string& wrong)
    {
        m_controller = &controller;
        m_model = controller.GetModel().get();
        if (m_model == nullptr || m_model->IsKeptAsStored())
            return "weighed exchange on no page";
        return Weighed(wrong);
    }

    // A page filled to within a stroke of its limit, a weighed exchange and
    // a few other steps on it, then what came on since taken off again: full
    // pages are slow to write, and a test that writes after every step keeps
    // them short.
    std::string Burst(CNotePageController& controller, std::string& wrong)
    {
        m_controller = &controller;
        m_model = controller.GetModel().get();
        if (m_model == nullptr || m_model->IsKeptAsStored())
            return "exchanges on no page";
        const std::vector<ANNOTATION_ID> before = Foreground();
        std::string names = Weighed(wrong);
        for (unsigned i = 0, steps = 3 + m_rng() % 3; i < steps && wrong.empty(); ++i)
            names += ", " + Step(controller, wrong);
        CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(25), 0);
        for (ANNOTATION_ID id : Foreground())
            if (IndexOf(before, id) == -1)
                m_controller->RemoveFromForeground(id, POINTER_ID(-1));
        return names + ", and off again";
    }

private:
    size_t Points() { return CPagePointBudget::StrokePointsOn(*m_model); }
    size_t PointsOf(ANNOTATION_ID id)
    {
        size_t longest = 0;
        return CPagePointBudget::StrokePointsOf(m_model->FindInMasterList(id), longest);
    }
    size_t Room() { return PageShapeLimits().mostPointsPerPage - std::min(PageShapeLimits().mostPointsPerPage, Points()); }
    // The object of those kinds holding the most points; -1 for none.
    ANNOTATION_ID Heaviest(std::initializer_list<ANNOTATION_TYPE> kinds)
    {
        ANNOTATION_ID heaviest = -1;
        for (ANNOTATION_ID id : OfKinds(kinds))
            if (heaviest == -1 || PointsOf(id) > PointsOf(heaviest))
                heaviest = id;
        return heaviest;
    }
    // A stroke of that many points put on the page as the drawing layers
    // put theirs; its id, or -1 when the page refuses it.
    ANNOTATION_ID PutStroke(size_t count)
    {
        const ANNOTATION_ID id = m_controller->AddToMasterList(
            Straight(count, 10.0f + float(m_rng() % 300), 20.0f + float(m_rng() % 1500)), true);
        CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(32), 0);
        const HRESULT added =
            m_controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1));
        return SUCCEEDED(added) ? id : -1;
    }

    std::string Weighed(std::string& wrong)
    {
        std::string names = Fill(wrong);
        ANNOTATION_ID heavy = Heaviest({ANNOTATION_PEN, ANNOTATION_COLLECTION});
        if (heavy == -1 || PointsOf(heavy) <= Room()) {
            // A full page whose strokes stand elsewhere (in cells) gives up
            // what holds most, and is filled again.
            if (Room() == 0) {
                CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(25), 0);
                m_controller->RemoveFromForeground(Heaviest({}), POINTER_ID(-1));
                names += ", delete, " + Fill(wrong);
            }
            // A stroke holding more than half the room: less stays.
            const size_t room = Room();
            heavy = room == 0 ? -1 : PutStroke(room / 2 + 1 + m_rng() % (room - room / 2));
            if (heavy == -1) {
                wrong += "no object on a page of " + std::to_string(Points()) + " points holds more than its room; ";
                return names;
            }
            names += ", a stroke of more than half the room";
        }
        if (PointsOf(heavy) <= Room()) {
            wrong += "the heaviest object holds no more than the room left; ";
            return names;
        }
        const bool group = TypeOf(heavy) == ANNOTATION_COLLECTION;
        switch (m_rng() % 3) {
        case 0:
            if (group)
                return names + ", " + Ungroup(wrong, heavy);
            // fall through
        case 1:
            if (Foreground().size() >= 2)
                return names + ", " + Group(wrong, heavy);
            // fall through
        default:
            return names + ", " + Replace(wrong, heavy);
        }
    }
    unsigned UndoSteps() { return m_document.GetUndoRedoManager()->GetUndoCount(); }

    // A straight pen stroke of that many points, right from (x, y).
    CComPtr<IAnnotation4Base> Straight(size_t count, float x, float y)
    {
        CComPtr<CoAnnotationPen> pen;
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.Add(PointF(x + 0.004f * float(i), y));
        pen->InitializeAnnotationFromVectorList(points);
        return m_keep(CComPtr<IAnnotation4Base>(pen.p));
    }

    // Every id of the foreground, one a redo left after a restore of the
    // page naming no object among them.
    std::vector<ANNOTATION_ID> Foreground()
    {
        CAtlArray<ANNOTATION_ID> order;
        m_model->GetAnnotationIDArray(order);
        return std::vector<ANNOTATION_ID>(order.GetData(), order.GetData() + order.GetCount());
    }
    ANNOTATION_TYPE TypeOf(ANNOTATION_ID id)
    {
        CComPtr<IAnnotation4Base> object = m_model->FindInMasterList(id);
        return object != nullptr ? object->GetAnnotationType() : ANNOTATION_TYPE(-1);
    }
    // The objects of those kinds on the page; of every kind for none.
    std::vector<ANNOTATION_ID> OfKinds(std::initializer_list<ANNOTATION_TYPE> kinds)
    {
        std::vector<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : Foreground()) {
            const ANNOTATION_TYPE kind = TypeOf(id);
            if (kind != ANNOTATION_TYPE(-1) &&
                (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), kind) != kinds.end()))
                ids.push_back(id);
        }
        return ids;
    }
    static int IndexOf(const std::vector<ANNOTATION_ID>& ids, ANNOTATION_ID id)
    {
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? -1 : int(at - ids.begin());
    }

    // Compares the page with what the step should leave; a refused step
    // should leave it as it was, its undo too.
    void Expect(const std::string& step, HRESULT answer, const std::vector<std::string>& before,
                unsigned stepsBefore, const std::vector<std::string>& expected, std::string& wrong)
    {
        const std::vector<std::string> now = Contents(*m_model);
        // None of these steps brings more strokes onto the page than it takes
        // off: a page that takes changes takes each of them.
        if (answer == CPagePointBudget::kPageFull)
            wrong += step + " refused for room on a page of " + std::to_string(Points()) + " points, though it " +
                     "adds none; ";
        if (FAILED(answer)) {
            if (now != before)
                wrong += step + " refused (" + std::to_string(answer) + ") but left " + Text(now) + " where it held " +
                         Text(before) + "; ";
            if (UndoSteps() != stepsBefore)
                wrong += step + " refused but recorded an undo step; ";
            return;
        }
        if (now != expected)
            wrong += step + " left " + Text(now) + " where it should leave " + Text(expected) + "; ";
    }

    // Now and then the step is undone and redone at once: each gives the page
    // back as it was before and after. What the redo fits to the page as it
    // is may stand in another order.
    void UndoAndRedo(const std::string& step, const std::vector<std::string>& before, bool anyOrder,
                     std::string& wrong)
    {
        if (m_rng() % 2 != 0)
            return;
        const std::vector<std::string> after = Contents(*m_model);
        m_document.GetUndoRedoManager()->Undo();
        if (Contents(*m_model) != before)
            wrong += "undo of " + step + " left " + Text(Contents(*m_model)) + " where it held " + Text(before) + "; ";
        m_document.GetUndoRedoManager()->Redo();
        std::vector<std::string> now = Contents(*m_model), then = after;
        if (anyOrder) {
            std::sort(now.begin(), now.end());
            std::sort(then.begin(), then.end());
        }
        if (now != then)
            wrong += "redo of " + step + " left " + Text(Contents(*m_model)) + " where it held " + Text(after) + "; ";
    }

    // Long strokes until the page holds less than one stroke short of its
    // limit; each comes on as the drawing layers put theirs.
    std::string Fill(std::string& wrong)
    {
        const PageShapeLimits limits;
        const size_t goal = limits.mostPointsPerPage - 1 - m_rng() % (limits.mostPointsPerStroke - 1);
        size_t held = Points();
        if (held >= goal)
            return "fill a full page";
        while (held < goal) {
            const size_t count = std::min(limits.mostPointsPerStroke, goal - held);
            const ANNOTATION_ID id = m_controller->AddToMasterList(
                Straight(count, 10.0f + float(m_rng() % 300), 20.0f + float(m_rng() % 1500)), true);
            CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(32), 0);
            const HRESULT added = m_controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr,
                                                                POINTER_ID(-1));
            if (FAILED(added)) {
                wrong += "a stroke of " + std::to_string(count) + " points refused on a page of " +
                         std::to_string(held) + "; ";
                break;
            }
            held += count;
        }
        return "fill to within a stroke of the limit";
    }

    // A group of a few objects of the page, `with` among them when given.
    std::string Group(std::string& wrong, ANNOTATION_ID with = -1)
    {
        std::vector<ANNOTATION_ID> ids = OfKinds({});
        if (ids.size() < 2)
            return "group nothing";
        std::shuffle(ids.begin(), ids.end(), m_rng);
        ids.resize(2 + m_rng() % std::min<size_t>(2, ids.size() - 1));
        if (with != -1 && IndexOf(ids, with) == -1)
            ids[m_rng() % ids.size()] = with;
        const std::vector<ANNOTATION_ID> order = Foreground();
        const std::vector<std::string> before = Contents(*m_model);
        const unsigned steps = UndoSteps();
        CAtlArray<ANNOTATION_ID> list, notGrouped;
        std::vector<ANNOTATION_ID> members;
        for (ANNOTATION_ID id : ids) {
            list.Add(id);
            if (CAnnotationManipulator::CanGroupAnnotation(m_model->FindInMasterList(id)))
                members.push_back(id);
        }
        ANNOTATION_ID group = -1;
        HRESULT grouped = S_OK;
        {
            CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(27), 0);
            grouped = m_controller->DoGroup(list, notGrouped, POINTER_ID(-1), group);
        }
        if (members.empty()) {
            Expect("a group of nothing groupable", grouped == E_INVALIDARG ? E_FAIL : S_OK, before, steps, before,
                   wrong);
            return "group nothing groupable";
        }
        // The group comes on where the first listed object stood, then its
        // members leave.
        std::vector<std::string> expected = before;
        std::string made;
        if (SUCCEEDED(grouped)) {
            CComPtr<IAnnotation4Base> object = m_model->FindInMasterList(group);
            std::ostringstream text;
            size_t points = 0, longest = 0;
            for (ANNOTATION_ID id : members)
                points += CPagePointBudget::StrokePointsOf(m_model->FindInMasterList(id), longest);
            text << group << ":" << points << "[";
            for (size_t i = 0; i < members.size(); ++i)
                text << (i ? " " : "") << before[size_t(IndexOf(order, members[i]))];
            text << "]";
            made = text.str();
        }
        std::vector<std::string> placed;
        for (size_t i = 0; i < order.size(); ++i) {
            if (int(i) == IndexOf(order, ids[0]))
                placed.push_back(made);
            if (std::find(members.begin(), members.end(), order[i]) == members.end())
                placed.push_back(before[i]);
        }
        expected = placed;
        Expect("a group", grouped, before, steps, expected, wrong);
        if (SUCCEEDED(grouped))
            UndoAndRedo("a group", before, false, wrong);
        return "group at the limit";
    }

    // A group of the page ungrouped: `chosen` when given.
    std::string Ungroup(std::string& wrong, ANNOTATION_ID chosen = -1)
    {
        const std::vector<ANNOTATION_ID> groups = OfKinds({ANNOTATION_COLLECTION});
        if (groups.empty())
            return "ungroup nothing";
        const ANNOTATION_ID group = chosen != -1 ? chosen : groups[m_rng() % groups.size()];
        const std::vector<ANNOTATION_ID> order = Foreground();
        const std::vector<std::string> before = Contents(*m_model);
        const unsigned steps = UndoSteps();
        std::vector<std::string> expected;
        CComPtr<IAnnotation4List> list = PageObjects::ListOf(m_model->FindInMasterList(group));
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] != group) {
                expected.push_back(before[i]);
                continue;
            }
            for (unsigned m = 0; list != nullptr && m < list->GetCount(); ++m)
                expected.push_back(Describe(list->GetSubAnnotationByIndex(m)));
        }
        CAtlArray<ANNOTATION_ID> members;
        HRESULT ungrouped = S_OK;
        {
            CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(28), 0);
            ungrouped = m_controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1));
        }
        Expect("an ungroup", ungrouped, before, steps, expected, wrong);
        if (SUCCEEDED(ungrouped))
            UndoAndRedo("an ungroup", before, false, wrong);
        return "ungroup at the limit";
    }

    // An object replaced by its copy, as the routes that clone an object
    // for a change of a property or a table's rows do.
    // `chosen` when given.
    std::string Replace(std::string& wrong, ANNOTATION_ID chosen = -1)
    {
        const std::vector<ANNOTATION_ID> objects = OfKinds({ANNOTATION_PEN, ANNOTATION_SHAPE, ANNOTATION_COLLECTION});
        if (objects.empty())
            return "replace nothing";
        const ANNOTATION_ID old = chosen != -1 ? chosen : objects[m_rng() % objects.size()];
        CComPtr<IAnnotation4Base> copy =
            CAnnotationManipulator::CloneAnnotation(m_model->FindInMasterList(old), m_document.GetTempFileManager());
        if (copy == nullptr)
            return "replace what gives no copy";
        ReplaceBy("a replacement", old, -1, copy, old, [&] { return Describe(copy); }, wrong);
        return "replace by a copy at the limit";
    }

    // Replaces `old` (held by `holder`; -1: the page) by `copy` in one
    // command: the foreground object `shown` then reads as `described`
    // gives, or, refused, the page stands as it was; undo and redo follow.
    void ReplaceBy(const char* what, ANNOTATION_ID old, ANNOTATION_ID holder, CComPtr<IAnnotation4Base> copy,
                   ANNOTATION_ID shown, const std::function<std::string()>& described, std::string& wrong)
    {
        m_keep(copy);
        const std::vector<ANNOTATION_ID> order = Foreground();
        const std::vector<std::string> before = Contents(*m_model);
        const unsigned steps = UndoSteps();
        HRESULT replaced = S_OK;
        {
            CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(6), 0);
            const ANNOTATION_ID made = m_controller->AddToMasterList(copy, true);
            replaced = m_controller->ReplaceAnnotation(old, made, holder, false, POINTER_ID(-1));
        }
        std::vector<std::string> expected = before;
        expected[size_t(IndexOf(order, shown))] = described();
        Expect(what, replaced, before, steps, expected, wrong);
        if (SUCCEEDED(replaced))
            UndoAndRedo(what, before, false, wrong);
    }

    // A group's member replaced in place by its copy.
    std::string ReplaceMember(std::string& wrong)
    {
        std::vector<std::pair<ANNOTATION_ID, ANNOTATION_ID>> members;
        for (ANNOTATION_ID group : OfKinds({ANNOTATION_COLLECTION})) {
            CComPtr<IAnnotation4List> list = PageObjects::ListOf(m_model->FindInMasterList(group));
            for (unsigned m = 0; list != nullptr && m < list->GetCount(); ++m)
                if (list->GetSubAnnotationByIndex(m)->GetAnnotationType() == ANNOTATION_PEN)
                    members.push_back({group, PageObjects::IdOf(list->GetSubAnnotationByIndex(m))});
        }
        if (members.empty())
            return "replace no member";
        const auto chosen = members[m_rng() % members.size()];
        CComPtr<IAnnotation4Base> member = m_model->FindInMasterList(chosen.second);
        CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(member, m_document.GetTempFileManager());
        if (copy == nullptr || member == nullptr)
            return "replace a member that gives no copy";
        ReplaceBy("a member replaced in its group", chosen.second, chosen.first, copy, chosen.first,
                  [&] { return DescribeWith(m_model->FindInMasterList(chosen.first), member, copy); }, wrong);
        return "replace a group member at the limit";
    }

    // The eraser through the middle of a long straight stroke: its pieces
    // stand where it stood, holding no more than it held, the rest as it was.
    std::string Erase(std::string& wrong)
    {
        std::vector<ANNOTATION_ID> strokes;
        for (ANNOTATION_ID id : OfKinds({ANNOTATION_PEN})) {
            CComPtr<IAnnotation4Base> object = m_model->FindInMasterList(id);
            CAnnotationInkbased* ink = dynamic_cast<CAnnotationInkbased*>(object.p);
            RectF bounds;
            object->get_RawPosition(&bounds);
            if (ink != nullptr && ink->GetNumberOfPoints() >= 1000 && IsStraight(ink) && object->get_Rotation() == 0 &&
                bounds.Height < 1 && bounds.Width > 100)
                strokes.push_back(id);
        }
        if (strokes.empty())
            return "erase no long stroke";
        const ANNOTATION_ID id = strokes[m_rng() % strokes.size()];
        CComPtr<IAnnotation4Base> stroke = m_model->FindInMasterList(id);
        RectF bounds;
        stroke->get_RawPosition(&bounds);
        const PointF middle(bounds.X + bounds.Width / 2, bounds.Y + bounds.Height / 2);
        const int notes = m_fullPageNotes;
        size_t longest = 0;
        const size_t held = CPagePointBudget::StrokePointsOf(stroke, longest);
        const std::vector<ANNOTATION_ID> order = Foreground();
        const std::vector<std::string> before = Contents(*m_model);
        const size_t pointsBefore = Points();
        {
            CAutoUndoCommand command(&m_document, tagUNDOREDOTYPE(18), POINTER_ID(-1), 0);
            m_controller->DoEraseCircleInForegroundList(middle, 4);
            m_controller->CleanupEraserMess(1.0f);
        }
        const std::vector<ANNOTATION_ID> now = Foreground();
        // The pieces hold at most two points more than the stroke (where the
        // cut meets them): a page with room for two more takes them.
        if (IndexOf(now, id) != -1) {
            if (m_fullPageNotes != notes && pointsBefore + 2 <= PageShapeLimits().mostPointsPerPage)
                wrong += "the eraser's pieces of stroke " + std::to_string(id) + " refused on a page of " +
                         std::to_string(pointsBefore) + "; ";
            else if (Contents(*m_model) != before)
                wrong += "an erase that missed its stroke changed the page; ";
            return "erase at the limit (missed)";
        }
        // What was not erased stands as it stood, in the same order.
        std::vector<std::string> others, othersNow;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] != id && (i == 0 || order[i] != order[i - 1]))
                others.push_back(before[i]);
        const std::vector<std::string> after = Contents(*m_model);
        size_t pieces = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            if (IndexOf(order, now[i]) != -1)
                othersNow.push_back(after[i]);
            else
                pieces += CPagePointBudget::StrokePointsOf(m_model->FindInMasterList(now[i]), longest);
        }
        if (othersNow != others)
            wrong += "the eraser changed what it did not touch: " + Text(othersNow) + " where " + Text(others) + "; ";
        if (pieces == 0 || pieces > held + 2)
            wrong += "the eraser's pieces of a " + std::to_string(held) + "-point stroke hold " +
                     std::to_string(pieces) + " points; ";
        UndoAndRedo("an erase", before, true, wrong);
        return "erase a long stroke at the limit";
    }

    static bool IsStraight(CAnnotationInkbased* ink)
    {
        CAtlArray<tagPenPointF> points;
        ink->GetAnnotationAsVectorList(false, points, true);
        for (size_t i = 1; i < points.GetCount(); ++i)
            if (points[i].y != points[0].y)
                return false;
        return points.GetCount() > 1;
    }

    CFoliosetDocument& m_document;
    std::mt19937& m_rng;
    Keep m_keep;
    const int& m_fullPageNotes;
    CNotePageController* m_controller = nullptr;
    CNotePageModel* m_model = nullptr;
};
