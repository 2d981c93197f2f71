/*
 * Registers the docs and reports resources of the static library once per process, however often
 * called.
 */
#include "base/resources.h"

#include <QtCore/qglobal.h>

static void initDocs() { Q_INIT_RESOURCE(docs); }
static void initReports() { Q_INIT_RESOURCE(reports); }

void initQuelloraResources()
{
    static const bool done = [] {
        initDocs();
        initReports();
        return true;
    }();
    (void)done;
}
