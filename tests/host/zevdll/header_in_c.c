/* The header of the core services is C: the suite's C callers and the
 * C++ ones share it. */
#include "zev/zevdll.h"
#include "zev/zev_api.h"

int ZevdllHeaderInC(void) {
  ZEVBDOCUMENT document = {0};
  ZEVBSEGMENT segment = {0};
  ZEVTOKEN token = {0};
  ZEVFINDDATA found = {0};
  (void)segment;
  (void)token;
  return (int)sizeof found.status + (int)document.segmentCount;
}
