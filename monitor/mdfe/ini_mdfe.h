// monitor/mdfe/ini_mdfe.h — the MDFE handler's own INI form of an MDF-e ("MDFe.ini"): the text
// the point-of-sale program writes for the creating commands, and the text "lermdfe" answers
// for an MDF-e XML. It is not the MDF-e component's INI form (mdfe/ini/mdfe_ini.h): a smaller
// layout with its own sections, defaults and list numbering.
//
// The writer gives every group of a read MDF-e that the form has a section for, in the sections
// the reading looks for, so a manifest written and read back keeps them: the 3.00 registry number
// and CIOT codes, the hirers, the toll vouchers, the vehicles and drivers, the air, waterway and
// rail modes, the documents of every kind of issuer, insurance, product, totals and readers.
// A group the form has no section for (the freight payments, the transport units and dangerous
// goods of a document, its partial deliveries, paper documents) is named in an alert, the
// section [Alertas] of the text, never dropped silently.
#pragma once
#include <string>

namespace orvo::mdfe {
class TOrvoMDFe;
}

namespace orvo::rtl {
class TMemIniFile;
}

namespace orvo::monitor {

// Clears the component's manifest list and fills one new MDF-e from the form: the lines of the
// file the text names, else the text itself with its "\x" escapes decoded. The road modal, the
// issue time now (rtl::Now) and the component's configured emission form are set without a key.
// The XML is not generated. Errors of the file, the INI text and the conversions pass through.
void LerMDFeIni(const std::string& texto, orvo::mdfe::TOrvoMDFe& componente);

// The same from a form already loaded.
void LerMDFeIni(const orvo::rtl::TMemIniFile& ini, orvo::mdfe::TOrvoMDFe& componente);

// The form of an MDF-e: the file the text names (loaded with generation off), else the XML text
// itself (escapes decoded), read with the older tag reader and given to the manifest as its XML,
// then generated. The component's list keeps that one MDF-e. Every line ends with CR LF, with no
// blank line between sections; the text is never saved.
std::string GerarIniDoMDFe(const std::string& texto, orvo::mdfe::TOrvoMDFe& componente);

}  // namespace orvo::monitor
