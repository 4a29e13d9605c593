// TfRunline1: the run-line planning window. The main window hands it a drawn route.
#pragma once

#include <QDialog>
#include <QPointF>
#include <vector>

class TSondaraWindows;

class TfRunline1 : public QDialog {
  public:
    explicit TfRunline1(TSondaraWindows& windows);

    // Takes the vertices of a route drawn on the canvas (at least 2).
    void SetRoute(const std::vector<QPointF>& points);

  private:
    TSondaraWindows& windows_;
};
