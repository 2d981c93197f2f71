// Linked into the tests that open screens through the menu or Go to Screen,
// or build a demonstration folder: hands the whole program to TestFolder.
#include "app/areas.h"
#include "cli/demodata.h"
#include "support/testfolder.h"

namespace {
const bool installed = [] {
    TestFolder::program().registerAreas = registerAreas;
    TestFolder::program().demo = DemoData::fill;
    return true;
}();
} // namespace
