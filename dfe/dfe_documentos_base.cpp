// dfe/dfe_documentos_base.cpp
#include "dfe/dfe_documentos_base.h"

#include "dfe/dfe_util.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::dfe {

void GuardarXMLOriginal(const std::string& AValue, std::string& AOriginal, std::string& AAssinado) {
  AOriginal = foundation::GarantirXmlUtf8(AValue);
  if (XmlContemAssinatura(AOriginal))
    AAssinado = AOriginal;
  else
    AAssinado.clear();
}

}  // namespace orvo::dfe
