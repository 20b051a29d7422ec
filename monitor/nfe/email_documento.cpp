#include "monitor/nfe/email_documento.h"

#include <utility>

#include "foundation/base.h"
#include "monitor/core/componentes_monitor.h"
#include "monitor/core/email_smtp.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/string_list.h"

namespace orvo::monitor {

namespace {


using TCampos = std::vector<std::pair<std::string, std::string>>;

std::string Data(orvo::rtl::TDateTime data) { return orvo::rtl::FormatDateTime("dd/mm/yyyy", data); }
std::string Numero(int32_t numero, const char* mascara) { return orvo::rtl::FormatFloat(mascara, numero); }

// The placeholders of an NF-e, in the order they are filled.
TCampos CamposNFe(const orvo::nfe::TNFe& nfe) {
  return {{"[EmitNome]", nfe.Emit.xNome},
          {"[EmitFantasia]", nfe.Emit.xFant},
          {"[EmitCNPJCPF]", nfe.Emit.CNPJCPF},
          {"[EmitIE]", nfe.Emit.IE},
          {"[DestNome]", nfe.Dest.xNome},
          {"[DestCNPJCPF]", nfe.Dest.CNPJCPF},
          {"[DestIE]", nfe.Dest.IE},
          {"[ChaveNFe]", nfe.procNFe.chNFe},
          {"[SerieNF]", Numero(nfe.Ide.serie, "000")},
          {"[NumeroNF]", Numero(nfe.Ide.nNF, "000000000")},
          {"[ValorNF]", orvo::rtl::FormatFloat("0.00", nfe.Total.ICMSTot.vNF.ToDouble())},
          {"[dtEmissao]", Data(nfe.Ide.dEmi)},
          {"[dtSaida]", Data(nfe.Ide.dSaiEnt)},
          // The older layouts' own exit time, else the time of the exit date-time.
          {"[hrSaida]", orvo::rtl::FormatDateTime("hh:mm:ss", nfe.Ide.hSaiEnt != 0 ? nfe.Ide.hSaiEnt
                                                                                 : orvo::rtl::TimeOf(nfe.Ide.dSaiEnt))}};
}

// The placeholders of a CT-e, in the order they are filled.
TCampos CamposCTe(const TDadosCTeEmail& cte) {
  return {{"[EmitNome]", cte.EmitxNome},     {"[EmitFantasia]", cte.EmitxFant},
          {"[EmitCNPJ]", cte.EmitCNPJ},      {"[EmitIE]", cte.EmitIE},
          {"[DestNome]", cte.DestxNome},     {"[DestCNPJCPF]", cte.DestCNPJCPF},
          {"[DestIE]", cte.DestIE},          {"[ChaveCTe]", cte.chCTe},
          {"[NumeroCT]", Numero(cte.nCT, "000000000")}};
}

}  // namespace

std::string SubstituirCamposEmail(const std::string& modelo, TfrmOrvoNfeMonitor& monitor) {
  TCampos campos;
  orvo::nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  if (notas.Count() > 0)
    campos = CamposNFe(notas.Items(0)->NFe());
  else if (monitor.OrvoCTe1 && monitor.OrvoCTe1->Count() > 0)
    campos = CamposCTe(monitor.OrvoCTe1->GetItem(0));
  return PreencherMarcadores(modelo, campos);
}

void EnviarEmailDocumento(TfrmOrvoNfeMonitor& monitor, const std::string& host, const std::string& porta,
                          const std::string& usuario, const std::string& senha, const std::string& remetente,
                          const std::string& destinatario, const std::string& assunto, const std::string& anexo1,
                          const std::string& anexo2, const std::vector<std::string>* corpo, bool ssl, bool tls,
                          const std::string& copias) {
  std::vector<std::string> preenchido;
  if (corpo != nullptr) {
    orvo::rtl::TStringList linhas;
    for (const std::string& linha : *corpo) linhas.Add(linha);
    orvo::rtl::TStringList preenchidas;
    preenchidas.SetText(SubstituirCamposEmail(linhas.Text(), monitor));
    for (int i = 0; i < preenchidas.Count(); ++i) preenchido.push_back(preenchidas[i]);
  }
  EnviarEmailSMTP(monitor, host, porta, usuario, senha, remetente, destinatario, SubstituirCamposEmail(assunto, monitor),
                  {anexo1, anexo2}, corpo != nullptr ? &preenchido : nullptr, ssl, tls, copias);
}

}  // namespace orvo::monitor
