/*
 * Holds one process-wide grid context, replaced as a whole by SetGridContext.
 */
#include "monitor/grid/GridContext.h"

GridContext &TheGridContext()
{
    static GridContext context;
    return context;
}

void SetGridContext(GridContext context)
{
    TheGridContext() = std::move(context);
}
