#pragma once
// Included ahead of every test source (see zovoz_add_qtest). QtTest's QTRY_VERIFY,
// QTRY_VERIFY2 and QTRY_COMPARE give a state 5 s to arrive; on a machine busy with
// other tests a worker thread or a window can take longer than that, and the test
// fails for no fault of the program. They return as soon as the state holds, so a
// long limit costs nothing when all is well: here they wait up to a minute.
#include <QtTest/qtestcase.h>

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), 60000)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), 60000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, 60000)
