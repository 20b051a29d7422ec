#include "monitor/nfe/email_documento.h"

#include <utility>

#include "foundation/base.h"
#include "foundation/net/mime_message.h"
#include "foundation/net/smtp_send.h"
#include "monitor/core/componentes_monitor.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::foundation::EOrvoException;
using orvo::foundation::TSMTPSend;

using TCampos = std::vector<std::pair<const char*, std::string>>;

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Replaces every occurrence of the placeholder (ASCII), found without regard to case.
void SubstituirSemCaixa(std::string& texto, std::string_view campo, const std::string& valor) {
  size_t pos = 0;
  while (pos + campo.size() <= texto.size()) {
    size_t i = 0;
    while (i < campo.size() && MinusculaAscii(texto[pos + i]) == MinusculaAscii(campo[i])) ++i;
    if (i < campo.size()) {
      ++pos;
      continue;
    }
    texto.replace(pos, campo.size(), valor);
    pos += valor.size();
  }
}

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
          {"[hrSaida]", orvo::rtl::FormatDateTime("hh:mm:ss", nfe.Ide.hSaiEnt)}};
}

// The placeholders of a CT-e, in the order they are filled.
TCampos CamposCTe(const TDadosCTeEmail& cte) {
  return {{"[EmitNome]", cte.EmitxNome},     {"[EmitFantasia]", cte.EmitxFant},
          {"[EmitCNPJ]", cte.EmitCNPJ},      {"[EmitIE]", cte.EmitIE},
          {"[DestNome]", cte.DestxNome},     {"[DestCNPJCPF]", cte.DestCNPJCPF},
          {"[DestIE]", cte.DestIE},          {"[ChaveCTe]", cte.chCTe},
          {"[NumeroCT]", Numero(cte.nCT, "000000000")}};
}

// The server's whole last reply, its lines joined by CR LF.
std::string RespostaCompleta(const TSMTPSend& smtp) {
  std::string resposta;
  for (const std::string& linha : smtp.FullResult()) {
    if (!resposta.empty()) resposta += "\r\n";
    resposta += linha;
  }
  return resposta;
}

// A failed step of the exchange: its name, what the server's code means and its reply.
[[noreturn]] void FalhaSMTP(const char* passo, const TSMTPSend& smtp) {
  throw EOrvoException(std::string("SMTP ERROR: ") + passo + ":" + smtp.EnhCodeString() + "\r\n" +
                       RespostaCompleta(smtp));
}

// The copy recipients: the copies input (when not blank) followed by the configured copy
// addresses that are not blank, joined by ";".
std::string ListaDeCopias(const std::string& copias, const TControlesConfiguracao& controles) {
  std::string lista = orvo::rtl::TrimView(copias).empty() ? std::string() : copias;
  for (const std::string& configurada : {orvo::rtl::Trim(controles.edtEmailCopia1), orvo::rtl::Trim(controles.edtEmailCopia2)}) {
    if (configurada.empty()) continue;
    lista += lista.empty() ? configurada : ";" + configurada;
  }
  return lista;
}

// The pieces of a list split at each ";", as they are (blanks kept); a trailing ";" adds none.
std::vector<std::string> Enderecos(const std::string& lista) {
  std::vector<std::string> enderecos;
  size_t inicio = 0;
  while (inicio < lista.size()) {
    const size_t fim = lista.find(';', inicio);
    enderecos.push_back(lista.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  return enderecos;
}

}  // namespace

std::string SubstituirCamposEmail(const std::string& modelo, TfrmOrvoNfeMonitor& monitor) {
  if (orvo::rtl::TrimView(modelo).empty()) return "";
  std::string texto = modelo;
  TCampos campos;
  orvo::nfe::TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  if (notas.Count() > 0)
    campos = CamposNFe(notas.Items(0)->NFe());
  else if (monitor.OrvoCTe1 && monitor.OrvoCTe1->Count() > 0)
    campos = CamposCTe(monitor.OrvoCTe1->GetItem(0));
  for (const auto& [campo, valor] : campos) SubstituirSemCaixa(texto, campo, valor);
  return texto;
}

void EnviarEmailDocumento(TfrmOrvoNfeMonitor& monitor, const std::string& host, const std::string& porta,
                          const std::string& usuario, const std::string& senha, const std::string& remetente,
                          const std::string& destinatario, const std::string& assunto, const std::string& anexo1,
                          const std::string& anexo2, const std::vector<std::string>* corpo, bool ssl, bool tls,
                          const std::string& copias) {
  orvo::foundation::TMimeMess mensagem;
  orvo::foundation::TMimePart* raiz = mensagem.AddPartMultipart("mixed", nullptr);
  if (corpo != nullptr) {
    orvo::rtl::TStringList linhas;
    for (const std::string& linha : *corpo) linhas.Add(linha);
    orvo::rtl::TStringList preenchidas;
    preenchidas.SetText(SubstituirCamposEmail(linhas.Text(), monitor));
    mensagem.AddPartText(preenchidas, orvo::foundation::UTF_8, raiz);
  }
  for (const std::string* anexo : {&anexo1, &anexo2})
    if (!anexo->empty()) mensagem.AddPartBinaryFromFile(*anexo, raiz);
  mensagem.Header.ToList.Add(destinatario);
  mensagem.Header.From = remetente;
  mensagem.Header.Subject = SubstituirCamposEmail(assunto, monitor);
  mensagem.EncodeMessage();

  const TControlesConfiguracao& controles = monitor.Controles;
  TSMTPSend smtp;
  smtp.UserName = usuario;
  smtp.Password = senha;
  smtp.TargetHost = host;
  smtp.TargetPort = porta;
  smtp.FullSSL = ssl;
  smtp.AutoTLS = tls;
  smtp.TLS.ca_file = orvo::rtl::Trim(controles.edtEmailArquivoCA);
  smtp.TLS.verify_peer = controles.ckbEmailVerificarServidor;
  if ((ssl || tls) && !smtp.TLS.verify_peer)
    monitor.RegistrarAviso("AVISO: certificado do servidor de e-mail não verificado: " + host);

  if (!smtp.Login()) FalhaSMTP("Login", smtp);
  if (!smtp.MailFrom(remetente, static_cast<int64_t>(mensagem.Encoded().size()))) FalhaSMTP("MailFrom", smtp);
  if (!smtp.MailTo(destinatario)) FalhaSMTP("MailTo", smtp);
  const std::string lista = ListaDeCopias(copias, controles);
  if (!orvo::rtl::TrimView(lista).empty())
    for (const std::string& copia : Enderecos(lista))
      if (!smtp.MailTo(copia)) FalhaSMTP("MailTo", smtp);
  if (!smtp.MailData(mensagem.Encoded())) FalhaSMTP("MailData", smtp);
  if (!smtp.Logout()) FalhaSMTP("Logout", smtp);
}

}  // namespace orvo::monitor
