// monitor/mdfe/ini_mdfe.h — the MDFE handler's own INI form of an MDF-e ("MDFe.ini"): the text
// the point-of-sale program writes for the creating commands, and the text "lermdfe" answers
// for an MDF-e XML. It is not the MDF-e component's INI form (mdfe/ini/mdfe_ini.h): a smaller
// layout with its own sections, defaults and list numbering.
//
// Reader and writer do not cover the same keys, and a text written and read back loses what
// the format does not carry both ways (the authorised readers, qCT/qNF, the vehicles and the
// air, waterway and rail modes; the road data when rodo.RNTRC was empty). That is the format.
#pragma once
#include <string>

namespace orvo::mdfe {
class TOrvoMDFe;
}

namespace orvo::monitor {

// Clears the component's manifest list and fills one new MDF-e from the form: the lines of the
// file the text names, else the text itself with its "\x" escapes decoded. The road modal, the
// issue time now (rtl::Now) and the component's configured emission form are set without a key.
// The XML is not generated. Errors of the file, the INI text and the conversions pass through.
void LerMDFeIni(const std::string& texto, orvo::mdfe::TOrvoMDFe& componente);

// The form of an MDF-e: the file the text names (loaded with generation off), else the XML text
// itself (escapes decoded), read with the older tag reader and given to the manifest as its XML,
// then generated. The component's list keeps that one MDF-e. Every line ends with CR LF, with no
// blank line between sections; the text is never saved.
std::string GerarIniDoMDFe(const std::string& texto, orvo::mdfe::TOrvoMDFe& componente);

}  // namespace orvo::monitor
