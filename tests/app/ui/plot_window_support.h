// Helpers of the graph window tests: a filled plot and answers to modal dialogs.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <QDialog>
#include <gtest/gtest.h>

#include "app/plot/graph_plot.h"

namespace korva::app::testing {

/// Fills `curves` depth curves of `points` points; curve i reaches (i + 1) x 20 x j at depth 5 j.
inline void FillDepthCurves(TGraphPlot& plot, int curves, int points) {
  plot.Caption = "Total Capacity vs Depth";
  plot.XCaption = "Total Capacity ";
  plot.XUnits = "F1";
  plot.YCaption = "Depth ";
  plot.YUnits = "L2";
  plot.SetLineCount(curves);
  plot.SetPointCount(points);
  for (int i = 0; i < curves; ++i) {
    for (int j = 0; j < points; ++j) plot.point(i, j) = {(i + 1) * 20.0 * j, 5.0 * j};
  }
}

/// Runs `act` on the next modal dialog of type T as soon as it is open (the dialog's exec() is
/// called after this); `act` must close it. Waits for a T, so that a modal window another test
/// left open is not taken for it; after five seconds without one the top modal dialog is
/// rejected so that the test fails instead of hanging.
template <class T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, polls] {
    QWidget* modal = QApplication::activeModalWidget();
    T* wanted = qobject_cast<T*>(modal);
    if (wanted == nullptr || !wanted->isVisible()) {
      if (++*polls < 1000) return;
      ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
      timer->stop();
      timer->deleteLater();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    timer->stop();
    timer->deleteLater();
    act(wanted);
  });
  timer->start();
}

/// Sends one mouse event to a widget: a press, move (with `held` buttons down) or release.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held = Qt::NoButton) {
  const QPointF local(at);
  QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

inline void MousePress(QWidget* w, Qt::MouseButton b, QPoint at) { SendMouse(w, QEvent::MouseButtonPress, at, b, b); }
inline void MouseRelease(QWidget* w, Qt::MouseButton b, QPoint at) { SendMouse(w, QEvent::MouseButtonRelease, at, b); }
inline void MouseMove(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void MouseClick(QWidget* w, Qt::MouseButton b, QPoint at) {
  MousePress(w, b, at);
  MouseRelease(w, b, at);
}

/// Sends a key press to a widget.
inline void KeyClick(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

}  // namespace korva::app::testing
