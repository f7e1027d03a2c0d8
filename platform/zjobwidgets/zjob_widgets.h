#ifndef ORVEL_PLATFORM_ZJOBWIDGETS_ZJOB_WIDGETS_H
#define ORVEL_PLATFORM_ZJOBWIDGETS_ZJOB_WIDGETS_H

class QWidget;
class ZJob;

// The window a job belongs to (for dialogs the job may show). Only recorded: the window is
// held weakly, so a job outliving its window answers null.
namespace ZJobWidgets {
void setWindow(ZJob* job, QWidget* widget);
QWidget* window(ZJob* job);
} // namespace ZJobWidgets

#endif
