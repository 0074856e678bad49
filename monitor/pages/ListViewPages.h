/*
 * Declares the pages as thin CListViewPage subclasses. Each overrides the same three protected
 * hooks: MakeView returns a newly allocated view, RunParameterDialog opens the kind's settings,
 * and ApplyColumns receives column parameters packed in WPARAM. The constructors take only the
 * shared MonitorContext and pass everything else to the base.
 */
#pragma once
// The five list-view pages; each differs from the others only in its
// template, view, parameter dialog and column operation.
#include "monitor/pages/ListViewPage.h"

class COrbaDialog : public CListViewPage
{
public:
    explicit COrbaDialog(const MonitorContext &context);

protected:
    CViewEx *MakeView() const override;
    void RunParameterDialog() override;
    // `parameters` is the address of this kind's column-parameter struct, as passed with the
    // message.
    void ApplyColumns(WPARAM parameters) override;
};

class CTervalonDialog : public CListViewPage
{
public:
    explicit CTervalonDialog(const MonitorContext &context);

protected:
    CViewEx *MakeView() const override;
    void RunParameterDialog() override;
    void ApplyColumns(WPARAM parameters) override;
};

class CTervalonIO2400Dialog : public CListViewPage
{
public:
    explicit CTervalonIO2400Dialog(const MonitorContext &context);

protected:
    CViewEx *MakeView() const override;
    void RunParameterDialog() override;
    void ApplyColumns(WPARAM parameters) override;
};

class CFennDialog : public CListViewPage
{
public:
    explicit CFennDialog(const MonitorContext &context);

protected:
    CViewEx *MakeView() const override;
    void RunParameterDialog() override;
    void ApplyColumns(WPARAM parameters) override;
};

class CDlgATS : public CListViewPage
{
public:
    explicit CDlgATS(const MonitorContext &context);

protected:
    CViewEx *MakeView() const override;
    void RunParameterDialog() override;
    void ApplyColumns(WPARAM parameters) override;
};
