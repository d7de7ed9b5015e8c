// The tag tables handed out by TALoadTagTable.
#pragma once

#include "zev/workbench/markup_table.h"
#include "zev/zevdll.h"

namespace zev::zevdll {

// The markup table behind a table this library loaded, or null.
const workbench::MarkupTable* MarkupTableOf(const ZEVTAGTABLE* table);

}  // namespace zev::zevdll
