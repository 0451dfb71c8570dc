// A batch's designs as the index page (app/web) lists them.
#pragma once

#include "app/batch/BatchReport.h"
#include "app/web/HtmlIndex.h"

namespace app {

IndexEntry indexEntry(BatchEntry design);

} // namespace app
