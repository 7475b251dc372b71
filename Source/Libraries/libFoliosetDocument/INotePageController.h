// The editing controller of one page: every change to the page's content
// goes through it, with undo and events.
#pragma once

#include <boost/shared_ptr.hpp>

#include "INotePageSelection.h"

class INotePageController
{
public:
    virtual ~INotePageController() {}

    // The selection set of all users (selection id -1), kept for the
    // controller's whole life.
    virtual boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() = 0;
};
