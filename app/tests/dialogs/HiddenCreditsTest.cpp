// The trigger-word key filter and the animated credits window.
#include "EasterEgg.h"
#include "StarWarsCreditDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Sends the keys a typing spells: a letter as its key (lower case as the
// same key with its lower-case text), '^' a Shift press alone, '#' Caps
// Lock, a digit its key.
void type(QWidget* target, const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        int key = 0;
        QString text;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (*k == '^') {
            key = Qt::Key_Shift;
            modifiers = Qt::ShiftModifier;
        } else if (*k == '#') {
            key = Qt::Key_CapsLock;
        } else if (*k >= 'a' && *k <= 'z') {
            key = Qt::Key_A + (*k - 'a');
            text = QString(QChar(*k));
        } else {
            key = *k;
            text = QString(QChar(*k));
        }
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }
}

TEST(EasterEggTest, TheWordIsFoundAsTypedAndAfterFalseStarts)
{
    const struct {
        const char* word;
        const char* keys;
        int found;
        int matchedAfter;
    } cases[] = {
        {"QUILTMOVE", "QUILTMOVE", 1, 0},
        {"QUILTMOVE", "quiltmove", 1, 0},
        {"QUILTMOVE", "#QUILTMOVE", 1, 0},
        {"QUILTMOVE", "^QUILTMOVE", 1, 0},
        {"QUILTMOVE", "QUIL^TMOVE", 0, 0},
        {"QUILTMOVE", "QUILTMOV", 0, 8},
        {"QUILTMOVE", "QUILTMOVX", 0, 0},
        // A wrong key that is the first letter starts the word again.
        {"QUILTMOVE", "QUIQUILTMOVE", 1, 0},
        {"QUILTMOVE", "QQUILTMOVE", 1, 0},
        {"QUILTMOVE", "QUILTMOVEQUILTMOVE", 2, 0},
        {"QUILTMOVE", "QUILTMOVEQUI", 1, 3},
        {"QUILTMOVE", "X1QUILTMOVE", 1, 0},
        // The longest beginning of the word that the keys still end with.
        {"ABAC", "ABABAC", 1, 0},
        {"ABAC", "ABAB", 0, 2},
        {"ABAC", "ABAAC", 0, 0},
        {"ABAC", "ABAA", 0, 1},
        {"AABAAC", "AABAABAAC", 1, 0},
        {"AABAAC", "AABAAA", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.keys);
        QWidget watched;
        auto* egg = new EasterEgg(&watched, c.word, &watched, SLOT(update()));
        QSignalSpy found(egg, SIGNAL(found()));
        type(&watched, c.keys);
        EXPECT_EQ(c.found, found.count());
        EXPECT_EQ(c.matchedAfter, egg->matched());
    }
}

TEST(EasterEggTest, TheCounterRestartsOnlyAfterTheSlotAndTheWatchedObjectStillGetsItsKeys)
{
    QLineEdit watched;
    auto* egg = new EasterEgg(&watched, "QUILTMOVE", &watched, SLOT(selectAll()));
    QList<int> matchedInSlot;
    QObject::connect(egg, &EasterEgg::found, [&] { matchedInSlot << egg->matched(); });
    type(&watched, "quiltmove");
    EXPECT_EQ(QList<int>{9}, matchedInSlot);
    EXPECT_EQ(0, egg->matched());
    // The named slot selected what was typed before the last key reached
    // the edit, which then replaced the selection: no key is held back.
    EXPECT_EQ("e", watched.text());
}

TEST(EasterEggTest, KeysAFocusedChildConsumesDoNotCount)
{
    QWidget watched;
    auto* layout = new QVBoxLayout(&watched);
    auto* edit = new QLineEdit(&watched);
    auto* label = new QLabel(&watched);
    layout->addWidget(edit);
    layout->addWidget(label);
    auto* egg = new EasterEgg(&watched, "QUILTMOVE", &watched, SLOT(update()));
    QSignalSpy found(egg, SIGNAL(found()));
    type(edit, "QUILTMOVE");
    EXPECT_EQ(0, found.count());
    EXPECT_EQ(0, egg->matched());
    // A child that leaves the keys alone passes them up.
    type(label, "QUILTMOVE");
    EXPECT_EQ(1, found.count());
}

TEST(CreditsWindowTest, TheFirstPassStartsAtTheProvisionalHeight)
{
    QWidget parent;
    const int provisional = QDialog(&parent).height();
    std::srand(7);
    StarWarsCreditDialog credits(&parent);
    EXPECT_EQ(QSize(580, 245), credits.size());
    const StarWarsCreditDialogPrivate& state = credits.state();
    EXPECT_EQ(provisional, state.position);
    EXPECT_NE(245, state.position);
    EXPECT_EQ(2, state.speed);
    EXPECT_TRUE(state.timer.isActive());
    EXPECT_EQ(QImage::Format_ARGB32_Premultiplied, state.frame.format());

    // The stars take x, y and z of each star in turn from the generator.
    std::srand(7);
    for (const CreditStar& star : state.stars) {
        const int x = std::rand() % 1025 - 512;
        const int y = std::rand() % 1025 - 512;
        const int z = std::rand() % 513 - 256;
        ASSERT_EQ(x, star.x);
        ASSERT_EQ(y, star.y);
        ASSERT_EQ(z, star.z);
    }

    credits.show();
    EXPECT_EQ(QSize(580, 245), credits.state().frame.size()) << "the frame follows the window";
    EXPECT_EQ(provisional, credits.state().position) << "a resize leaves the text where it is";

    credits.addCredits({"one", "two"});
    credits.addCredits({"three"});
    EXPECT_EQ(QStringList{"three"}, credits.state().credits);
}

TEST(CreditsWindowTest, AStarMovesNearerAndStartsAgainFarAwayOnceItHasPassed)
{
    const struct {
        int x, y, z;
        int zAfter;
        QPoint point;
        int grey;
    } cases[] = {
        // Just past the viewer: far away again, drawn dark.
        {300, -200, -226, 255, QPoint(300 * 100 / 511 + 290, -200 * 100 / 511 + 122), 0},
        {300, -200, -225, -255, QPoint(30000 + 290, -20000 + 122), 255},
        {-7, 7, 100, 70, QPoint(-2 + 290, 2 + 122), 185},
        {512, 512, 30, 0, QPoint(51200 / 256 + 290, 51200 / 256 + 122), 255},
        {0, 0, 256, 226, QPoint(290, 122), 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        CreditStar star{c.x, c.y, c.z};
        QPoint point;
        int grey = -1;
        StarWarsCreditDialogPrivate::moveStar(star, 290, 122, point, grey);
        EXPECT_EQ(c.zAfter, star.z);
        EXPECT_EQ(c.point, point);
        EXPECT_EQ(c.grey, grey);
    }
}

TEST(CreditsWindowTest, TheTextMovesUpAndStartsAgainBelowOnceTheLastLineHasLeft)
{
    StarWarsCreditDialogPrivate state;
    state.credits = QStringList{"one", "two", "a line far wider than the window it is drawn in, clipped"};
    const int lineHeight = QFontMetrics(state.font).height();
    QImage frame(200, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);

    state.position = 50;
    state.drawText(&painter, 200, 120);
    EXPECT_EQ(48, state.position);

    // The last line still shows.
    state.position = -2 * lineHeight + 1;
    state.drawText(&painter, 200, 120);
    EXPECT_EQ(-2 * lineHeight - 1, state.position);

    // The last line's baseline has reached the top.
    state.position = -2 * lineHeight;
    state.drawText(&painter, 200, 120);
    EXPECT_EQ(118, state.position);
}

TEST(CreditsWindowTest, TheLayersBottomShowsAtTheWindowsBottomAndFarRowsNarrow)
{
    StarWarsCreditDialogPrivate state;
    const int w = 200;
    const int h = 120;
    state.credits = QStringList{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
    state.position = h - 2;
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        state.drawText(&painter, w, h);
    }
    auto brightestInRows = [&frame, w](int top, int bottom) {
        int level = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < w; ++x)
                level = qMax(level, qRed(frame.pixel(x, y)));
        return level;
    };
    // The first used row lies below the layer, so the window's last two
    // rows stay empty; the line just above the layer's bottom shows next.
    EXPECT_EQ(0, brightestInRows(h - 2, h - 1));
    EXPECT_GT(brightestInRows(h / 2, h - 3), 50);
    // Rows far up are narrow: the edges stay black there.
    for (int y = 0; y < h / 2; ++y) {
        EXPECT_EQ(qRgb(0, 0, 0), frame.pixel(0, y)) << y;
        EXPECT_EQ(qRgb(0, 0, 0), frame.pixel(w - 1, y)) << y;
    }
}

TEST(CreditsWindowTest, AnAnimationStepDrawsTheStarsInTheirGreyOnBlack)
{
    QWidget parent;
    StarWarsCreditDialog credits(&parent);
    credits.show();
    StarWarsCreditDialogPrivate& state = credits.state();
    // Half the stars near, half just passing the viewer, all at the centre.
    for (int i = 0; i < StarWarsCreditDialogPrivate::StarCount; ++i)
        state.stars[i] = CreditStar{i % 2 ? 0 : -300, 0, i % 2 ? 30 : -226};
    credits.animate();
    const QImage& frame = state.frame;
    auto brightest = [&frame](QPoint at) {
        int level = 0;
        for (int dx = -1; dx <= 4; ++dx)
            for (int dy = -1; dy <= 4; ++dy)
                level = qMax(level, qRed(frame.pixel(at + QPoint(dx, dy))));
        return level;
    };
    EXPECT_GT(brightest(QPoint(290, 122)), 100) << "the near stars shine";
    EXPECT_EQ(0, brightest(QPoint(-300 * 100 / 511 + 290, 122))) << "the restarted ones are dark";
    EXPECT_EQ(qRgb(0, 0, 0), frame.pixel(5, 5));
    EXPECT_EQ(255, state.stars[0].z);
    EXPECT_EQ(0, state.stars[1].z);
}

} // namespace
