// boleto/ws/ws_santander_soap.cpp — the Santander SOAP writer and reader.
#include "boleto/ws/ws_santander_soap.h"

#include "boleto/boleto.h"
#include "boleto/retorno_ws.h"
#include "foundation/util_xmlhtml.h"

namespace orvo::boleto {

TEnderecoSantanderSOAP& EnderecoSantanderSOAP() {
  static TEnderecoSantanderSOAP endereco;
  return endereco;
}

void TBoletoW_Santander::DefinirURL() {
  DefinirServicoEAction();
  FPVersaoServico = FDFeSSL.VersaoDF;
}

void TBoletoW_Santander::DefinirServicoEAction() {
  TOperacao operacao = FDFeSSL.Operacao;
  // Only registration and the ticket exist; any other operation would go out as an empty
  // request with no action.
  if (operacao != tpInclui && operacao != tpTicket)
    throw EOrvoBoletoWSException(NomeClasse() + "Operação " + OperacaoBoletoToTexto(operacao) +
                                 " nao Implementado para este Banco");
  const TEnderecoSantanderSOAP& e = EnderecoSantanderSOAP();
  bool ticket = operacao == tpTicket;
  FPURL->URLProducao = ticket ? e.URLTicket : e.URLCobranca;
  FPSoapEnvelopeAtributtes = "xmlns:impl=\"" + (ticket ? e.NamespaceTicket : e.NamespaceCobranca) +
                             "\" xmlns:soapenv=\"" + e.NamespaceEnvelope + "\" ";
  FPServico = FPURL->GetURL();
  FPSoapAction = OperacaoBoletoToTexto(operacao);
}

void TBoletoW_Santander::DefinirEnvelopeSoap() {
  const std::string& p = FPSoapVersion;
  FPEnvelopeSoap = "<" + p + ":Envelope " + FPSoapEnvelopeAtributtes + ">" + "<" + p + ":Header/>" + "<" + p +
                   ":Body>" + foundation::TirarPrologoXml(FPDadosMsg) + "</" + p + ":Body>" + "</" + p + ":Envelope>";
  FPMimeType = "text/xml; charset=utf-8";
}

void TBoletoW_Santander::GerarDados() {
  if (FTitulo == nullptr || FDFeSSL.Operacao != tpInclui) return;
  using dfe::TOrvoTipoCampo;
  TOrvoTitulo& t = *FTitulo;
  dfe::TGerador& g = FGerador;
  g.wGrupo("impl:registraTitulo");
  g.wGrupo("dto");
  g.wCampo(TOrvoTipoCampo::tcStr, "#01", "dtNsu", 8, 8, 1,
           t.DataDocumento == 0 ? std::string() : rtl::FormatDateTime("ddmmyyyy", t.DataDocumento));
  g.wCampo(TOrvoTipoCampo::tcStr, "#02", "estacao", 1, 256, 1, FBoleto.Cedente().CedenteWS().ClientID);
  g.wCampo(TOrvoTipoCampo::tcStr, "#03", "nsu", 1, 256, 1, t.NumeroDocumento + std::to_string(t.Parcela));
  g.wCampo(TOrvoTipoCampo::tcStr, "#04", "ticket", 1, 256, 1, t.Mensagem().Text(), "Dados Ticket");
  g.wCampo(TOrvoTipoCampo::tcStr, "#05", "tpAmbiente", 1, 1, 1, FDFeSSL.Ambiente == tawsProducao ? "P" : "T");
  g.wGrupo("/dto");
  g.wGrupo("/impl:registraTitulo");
}

bool TRetornoEnvio_Santander::RetornoEnvio(int AIndex) {
  std::string corpo = foundation::ConteudoDaTagXml(FRetWS, "soapenv:Body");
  size_t i = corpo.find_first_not_of(" \t\r\n");
  size_t f = corpo.find_last_not_of(" \t\r\n");
  FRetWS = i == std::string::npos ? "" : corpo.substr(i, f - i + 1);
  return TRetornoEnvioSOAP::RetornoEnvio(AIndex);
}

bool TRetornoEnvio_Santander::LerRetorno(TOrvoBoletoRetornoWS& ARetornoWS) {
  ARetornoWS.HTTPResultCode = FHTTPResultCode;
  ARetornoWS.JSONEnvio = FEnvWS;
  ARetornoWS.Header().Operacao = FOrvoBoleto.Configuracoes().WebService().Operacao;
  try {
    std::string texto = FLeitor.Arquivo;
    for (size_t p; (p = texto.find("ns2:")) != std::string::npos;) texto.erase(p, 4);
    FLeitor.Arquivo = texto;
    FLeitor.Grupo = texto;
    auto campo = [&](const char* tag) { return rtl::VarToStr(FLeitor.rCampo(dfe::TOrvoTipoCampo::tcStr, tag)); };
    if (!FLeitor.rExtrai(1, "registraTituloResponse").empty()) {
      ARetornoWS.DadosRet().ControleNegocial().NSU = campo("NSU");
      ARetornoWS.DadosRet().IDBoleto().NossoNum = campo("nossoNumero");
      ARetornoWS.DadosRet().IDBoleto().LinhaDig = campo("linDig");
      ARetornoWS.DadosRet().IDBoleto().CodBarras = campo("cdBarra");
      ARetornoWS.DadosRet().Excecao = campo("descricaoErro");
    }
    FLeitor.Grupo = texto;
    if (!FLeitor.rExtrai(1, "TicketResponse").empty()) {
      ARetornoWS.CodRetorno = campo("retCode");
      ARetornoWS.DadosRet().ControleNegocial().Retorno = campo("ticket");
    }
    return true;
  } catch (const std::exception& e) {
    return LeituraFalhou(e);
  }
}

std::vector<std::string> TRetornoEnvio_Santander::ElementosEsperados(TOperacao AOperacao) const {
  if (AOperacao == tpInclui) return {"nossoNumero", "linDig", "cdBarra"};
  if (AOperacao == tpTicket) return {"ticket"};
  return {};
}

}  // namespace orvo::boleto
