// The one rule by which laid-out text sets its tabs: a stop every 80 page
// units, counted from the start of each line, which stands inside a margin
// of 4 units. Every editor that lays a text out keeps to it at the zoom it
// shows the text at (the off-screen editors at 1, the in-place editor at its
// fonts' zoom), so a tab stands in the drawn text, in every relayout and in
// an interchange package where the editor showed it while it was typed.
#pragma once

class QTextEdit;

class CTextTabStops
{
public:
    static const int kDistance = 80;
    static const int kMargin = 4;

    // The editor lays its text out by the rule, at the zoom.
    static void ApplyTo(QTextEdit* editor, double zoom);
};
