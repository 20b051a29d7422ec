// mdfe/model/mdfe_classes.cpp — the MDF-e document's own set-up: the processed-document
// builder of its protocol.
#include "mdfe/model/mdfe_classes.h"

#include <string>

namespace orvo::mdfe {

TMDFe::TMDFe() : procMDFe("3.00", std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe") {}
TMDFe::~TMDFe() = default;
TMDFe::TMDFe(const TMDFe&) = default;
TMDFe::TMDFe(TMDFe&&) = default;
TMDFe& TMDFe::operator=(const TMDFe&) = default;
TMDFe& TMDFe::operator=(TMDFe&&) = default;

}  // namespace orvo::mdfe
