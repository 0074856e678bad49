/*
 * Five CViewEx subclasses that add nothing but a fixed list-view kind number (0, 1, 3, 5 or 10)
 * and a view title, both handed to the CViewEx constructor.
 */
#pragma once
// The five list views, one per list-view kind.
#include "monitor/grid/ViewEx.h"

class CViewOrba : public CViewEx
{
public:
    CViewOrba() : CViewEx(0, "Orba View") {}
};

class CViewTervalon : public CViewEx
{
public:
    CViewTervalon() : CViewEx(1, "Tervalon View") {}
};

class CViewTervalonIO2400 : public CViewEx
{
public:
    CViewTervalonIO2400() : CViewEx(3, "Tervalon IO 2400 View") {}
};

class CViewFenn : public CViewEx
{
public:
    CViewFenn() : CViewEx(5, "Fenn View") {}
};

class CViewATS : public CViewEx
{
public:
    CViewATS() : CViewEx(10, "ATS View") {}
};
