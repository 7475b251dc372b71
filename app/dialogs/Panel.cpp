/*
 * Builds and destroys the tab pages' base, which adds no state.
 */
#include "Panel.h"

Panel::Panel(QWidget* parent) : QWidget(parent) {}

Panel::~Panel() = default;
