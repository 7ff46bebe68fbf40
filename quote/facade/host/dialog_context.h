#pragma once
// The quote-analysis context of a dialog made by class name: the one of the
// host widget (COrvexWidget) the dialog's parent chain reaches, else the
// process's context (COrvexGlobal::Instance).

class QWidget;

namespace Orvex {

class COrvexGlobal;

COrvexGlobal& contextFor(QWidget* parent);

}  // namespace Orvex
