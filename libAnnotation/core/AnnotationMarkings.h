// How many times the lock flags, link or sound of any object have changed in
// this process: an answer kept about a page's locks or links holds while the
// count stays, whichever route changed an object.
#pragma once

class CAnnotationMarkings
{
public:
    static unsigned Changes();
    // An object's lock flags, link or sound took a new value.
    static void Count();
};
