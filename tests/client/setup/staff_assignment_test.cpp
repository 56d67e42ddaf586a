#include <QtTest>
class StaffAssignmentTest : public QObject {
  Q_OBJECT
};
QTEST_MAIN(StaffAssignmentTest)
#include "staff_assignment_test.moc"
