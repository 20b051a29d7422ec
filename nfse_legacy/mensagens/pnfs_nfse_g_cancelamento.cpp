// nfse_legacy/mensagens/pnfs_nfse_g_cancelamento.cpp — the cancellation request of every provider
// (its items, then the provider's request element around them), the substitution request and
// the session messages.
#include <charconv>
#include <string>

#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"
#include "nfse_legacy/municipios/municipios_nfse.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse_legacy {

using enum dfe::TOrvoTipoCampo;

namespace {

// The providers whose cancellation items are the whole request.
constexpr TConjuntoProvedores kMsgCancSemPedido{
    proGINFES, proIssDSF, proEquiplano, proEL,     proEgoverneISS, proInfisc,  proCONAM,
    proGoverna, proSP,    proInfiscv11, proCTA,    proNotaBlu,     proSMARAPD, proIPM,
    proGiap,   proAssessorPublico, proSigIss, proWebFisco, proSiat, proGeisWeb};
// These name their request with the caller's namespace declaration.
constexpr TConjuntoProvedores kMsgCancPedidoComNameSpace{proWebISSv2, proRecife, proSimplISS, proRJ};
// These keep the ABRASF namespace on the request's inner element.
constexpr TConjuntoProvedores kMsgCancInfComNameSpace{proFiorilli, ProTecnos, proDeISS};
// These write the reason of the cancellation as "MotivoCancelamento".
constexpr TConjuntoProvedores kMsgCancMotivo{proPublica, ProTecnos, proFriburgo, proModernizacaoPublica};

// A value in its shortest decimal form with a point: 150 gives "150", 150.5 gives "150.5".
std::string MsgCancDecimalCurto(rtl::Currency valor) {
  char texto[64];
  const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor.ToDouble());
  return erro == std::errc() ? std::string(texto, fim) : std::string("0");
}

std::string MsgCancElemento(const std::string& prefixo, std::string_view tag, std::string_view valor) {
  std::string r;
  r.append("<").append(prefixo).append(tag).append(">").append(foundation::TraduzirEntidadesXml(valor));
  r.append("</").append(prefixo).append(tag).append(">");
  return r;
}

}  // namespace

void TNFSeG::GerarItensCancelamento() {
  switch (Provedor) {
    case proGINFES:
      Gerador.Prefixo.clear();
      Gerador.wGrupo("Prestador");
      Gerador.Prefixo = Prefixo4;
      Gerador.wCampo(tcStr, "#1", "Cnpj", 14, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.Prefixo.clear();
      Gerador.wGrupo("/Prestador");
      Gerador.wCampo(tcStr, "#3", "NumeroNfse", 1, 15, 1, NumeroNFSe);
      break;
    case proIssDSF: case proCTA: case proSiat:
      GerarCabecalhoISSDSF();
      Gerador.wCampo(tcStr, "#1", "transacao", 1, 5, 1, Transacao ? "true" : "false");
      Gerador.wCampo(tcStr, "#1", "Versao", 1, 5, 1, VersaoXML);
      Gerador.wGrupo("/Cabecalho");
      Gerador.wTexto("<Lote" + aIdentificador + ">" + Notas + "</Lote>");
      break;
    case proEquiplano:
      GerarPrestadorEquiplano();
      Gerador.wCampo(tcStr, "#1", "nrNfse", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#1", "dsMotivoCancelamento", 1, 255, 1, MotivoCanc);
      break;
    case proIssCuritiba:
      Gerador.Prefixo.clear();
      Gerador.wGrupo("InfPedidoCancelamento");
      Gerador.wGrupo("IdentificacaoNfse");
      Gerador.wCampo(tcStr, "#1", "Cnpj", 14, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
      Gerador.wCampo(tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
      Gerador.wGrupo("/IdentificacaoNfse");
      Gerador.wGrupo("/InfPedidoCancelamento");
      break;
    case proAgili: case proAgiliv2:
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("IdentificacaoNfse");
      Gerador.wCampo(tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
      if (VersaoNFSe == ve100) {
        Gerador.wGrupo("IdentificacaoPrestador");
        GerarCampoSecreto("", "ChaveDigital", 1, 32, ChaveAcessoPrefeitura);
      }
      GerarCNPJCPF(CNPJ(), true, false);
      Gerador.wCampo(tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
      if (VersaoNFSe == ve100) Gerador.wGrupo("/IdentificacaoPrestador");
      Gerador.wGrupo("/IdentificacaoNfse");
      Gerador.wCampo(tcStr, "#1", "CodigoCancelamento", 1, 1, 1, CodigoCanc);
      if (VersaoNFSe == ve100) {
        Gerador.wCampo(tcStr, "#1", "JustificativaCancelamento", 1, 255, 1, MotivoCanc);
        Gerador.wCampo(tcStr, "", "Versao", 4, 4, 1, "1.00");
      }
      break;
    case proEL:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 11, 14, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "numeroNfse", 1, 15, 1, NumeroNFSe);
      break;
    case proEgoverneISS:
      Gerador.Prefixo = "rgm:";
      GerarCampoSecreto("#1", "ChaveAutenticacao", 1, 36, ChaveAcessoPrefeitura);
      Gerador.wCampo(tcStr, "#1", "Homologacao", 4, 5, 1, Transacao ? "true" : "false");
      Gerador.wCampo(tcStr, "#1", "NumeroNota", 1, 15, 1, NumeroNFSe);
      break;
    case proInfisc: case proInfiscv11:
      Gerador.Prefixo.clear();
      Gerador.wCampo(tcStr, "#1", "CNPJ", 14, 14, 1, CNPJ());
      Gerador.wTexto(Notas);
      break;
    case proNFSeBrasil: Gerador.wTexto(NumeroRps); break;
    case proCONAM:
      Gerador.Prefixo.clear();
      Gerador.Opcoes.DecimalChar = U'.';
      Gerador.wGrupo("Sdt_cancelanfe xmlns=\"NFe\"");
      Gerador.wGrupo("Login");
      GerarCampoSecreto("#1", "CodigoUsuario", 1, 36, UserWeb);
      GerarCampoSecreto("#2", "CodigoContribuinte", 1, 36, SenhaWeb);
      Gerador.wGrupo("/Login");
      Gerador.wGrupo("Nota");
      Gerador.wCampo(tcStr, "#1", "SerieNota", 1, 36, 1, SerieNFSe);
      Gerador.wCampo(tcStr, "#2", "NumeroNota", 1, 36, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#3", "SerieRPS", 1, 36, 1, SerieRps);
      Gerador.wCampo(tcStr, "#4", "NumeroRps", 1, 36, 1, NumeroRps);
      Gerador.wCampo(tcStr, "#4", "ValorNota", 1, 36, 1, MsgCancDecimalCurto(ValorNota));
      Gerador.wCampo(tcStr, "#4", "MotivoCancelamento", 1, 36, 1, MotivoCanc);
      Gerador.wCampo(tcStr, "#4", "PodeCancelarGuia", 1, 1, 1, "S");
      Gerador.wGrupo("/Nota");
      Gerador.wGrupo("/Sdt_cancelanfe");
      break;
    case proGoverna:
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("LoteCancelamento");
      Gerador.Prefixo = Prefixo3;
      Gerador.wCampo(tcStr, "", "CodCadBic", 1, 15, 1, IM);
      Gerador.wCampo(tcStr, "", "VrsArq", 1, 1, 1, CodMunicipio == 3104007 ? "4" : "1");
      GerarCampoSecreto("", "ChvAcs", 30, 30, ChaveAcessoPrefeitura);
      Gerador.wTexto(Notas);
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("/LoteCancelamento");
      break;
    case proSP: case proNotaBlu:
      GerarCabecalhoSP();
      Gerador.wCampo(tcStr, "#3", "transacao", 1, 5, 0, Transacao ? "true" : "false");
      Gerador.wGrupo("/Cabecalho");
      Gerador.wGrupo("Detalhe xmlns=\"\"");
      Gerador.wGrupo("ChaveNFe");
      Gerador.wCampo(tcStr, "", "InscricaoPrestador", 1, 11, 1, IM);
      Gerador.wCampo(tcStr, "", "NumeroNFe", 1, 12, 1, NumeroNFSe);
      Gerador.wGrupo("/ChaveNFe");
      Gerador.wCampo(tcStr, "", "AssinaturaCancelamento", 1, 2000, 1, AssinaturaCan);
      Gerador.wGrupo("/Detalhe");
      break;
    case proSMARAPD:
      // The values go in as ready-made text, escaped: the reason is free text.
      Gerador.wGrupo("nfd");
      GerarElementoPronto("inscricaomunicipalemissor", IM);
      GerarElementoPronto("numeronf", NumeroNFSe);
      GerarElementoPronto("motivocancelamento", MotivoCanc);
      GerarElementoPronto("datacancelamento",
                          rtl::FormatDateTime("dd/mm/yyyy", rtl::Now(), rtl::BrazilianFormatSettings()));
      Gerador.wGrupo("/nfd");
      break;
    case proIPM:
      Gerador.wGrupo("solicitacao_cancelamento");
      Gerador.wGrupo("prestador");
      Gerador.wCampo(tcStr, "#1", "cpfcnpj", 1, 15, 1, CNPJ());
      Gerador.wCampo(tcStr, "#2", "cidade", 1, 4, 1, CodigoIBGEParaTOMNFSe(CodMunicipio));
      Gerador.wGrupo("/prestador");
      Gerador.wGrupo("documentos");
      Gerador.wGrupo("nfse");
      Gerador.wCampo(tcStr, "#1", "numero", 1, 15, 1, NumeroNFSe);
      Gerador.wCampo(tcStr, "#2", "serie", 1, 1, 1, SerieNFSe);
      Gerador.wCampo(tcStr, "#3", "observacao", 1, 1, 1, MotivoCanc);
      Gerador.wGrupo("/nfse");
      Gerador.wGrupo("/documentos");
      Gerador.wGrupo("/solicitacao_cancelamento");
      break;
    case proGiap:
      Gerador.wGrupo("cancelaNota");
      GerarElementoPronto("numeroNota", NumeroNFSe);
      GerarElementoPronto("codigoMotivo", CodigoCanc);
      Gerador.wGrupo("/cancelaNota");
      break;
    case proAssessorPublico:
      Gerador.wGrupo("Nfse.Execute xmlns=\"nfse\"");
      Gerador.wCampo(tcStr, "", "Operacao", 1, 1, 1, "2");
      GerarCampoSecreto("", "Usuario", 1, 1, UserWeb);
      GerarCampoSecreto("", "Senha", 1, 1, SenhaWeb);
      Gerador.wCampo(tcStr, "", "Webxml", 1, 1, 1,
                     "<NFSE><IDENTIFICACAO><INSCRICAO>" + foundation::TraduzirEntidadesXml(IM) +
                         "</INSCRICAO><LOTE>" + foundation::TraduzirEntidadesXml(NumeroLote) + "</LOTE><SEQUENCIA>" +
                         foundation::TraduzirEntidadesXml(NumeroNFSe) + "</SEQUENCIA></IDENTIFICACAO></NFSE>");
      Gerador.wGrupo("/Nfse.Execute");
      break;
    case proSigIss: Gerador.wTexto(Notas); break;
    case proWebFisco: {
      const char* tipo = "xsi:type=\"xsd:string\"";
      GerarAcessoWebFisco(tipo);
      Gerador.wCampo(tcStr, "", "prf", 1, 18, 1, CNPJPrefeitura(), "", true, tipo);
      Gerador.wCampo(tcStr, "", "usr", 1, 18, 1, CNPJ(), "", true, tipo);
      Gerador.wCampo(tcStr, "", "ctr", 1, 8, 1, NumeroNFSe, "", true, tipo);
      Gerador.wCampo(tcStr, "", "tipo", 1, 8, 1, CodigoCanc, "", true, tipo);
      Gerador.wCampo(tcStr, "", "obs", 1, 100, 1, MotivoCanc, "", true, tipo);
      break;
    }
    case proGeisWeb:
      Gerador.wCampo(tcStr, "#1", "CnpjCpf", 1, 15, 1, CNPJ());
      Gerador.wGrupo("Cancela");
      Gerador.wCampo(tcStr, "#1", "CnpjCpfPrestador", 1, 15, 1, CNPJ());
      Gerador.wCampo(tcStr, "#1", "NumeroNfse", 1, 15, 1, NumeroNFSe);
      Gerador.wGrupo("/Cancela");
      break;
    case proAdm:
      Gerador.Prefixo.clear();
      Gerador.wGrupo("IdentificacaoNfse");
      Gerador.wCampo(tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
      GerarCNPJCPF(CNPJ(), true, false);
      Gerador.wCampo(tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
      GerarKeyAuth();
      Gerador.wGrupo("/IdentificacaoNfse");
      break;
    default: {
      Gerador.Prefixo = Prefixo4;
      Gerador.wGrupo("IdentificacaoNfse");
      if (Provedor == proCenti) Gerador.wCampo(tcStr, "#4", "Id", 1, 36, 1, IdCanc);
      Gerador.wCampo(tcStr, "#3", "Numero", 1, 15, 1, NumeroNFSe);
      GerarCNPJCPF(CNPJ(), VersaoNFSe != ve100 || Provedor == pro4R || Provedor == proActcon, false);
      const bool semIM = IM.empty() && (Provedor == proBetha || Provedor == proBethav2);
      if (!semIM) Gerador.wCampo(tcStr, "#2", "InscricaoMunicipal", 1, 15, 1, IM);
      if (Provedor != proSigep) Gerador.wCampo(tcInt, "#2", "CodigoMunicipio", 1, 7, 1, CodMunicipio);
      if (Provedor == proSigep || Provedor == proCenti) {
        Gerador.wCampo(tcStr, "#2", "CodigoVerificacao", 1, 9, 1, CodVerificacaoRPS);
      }
      Gerador.wGrupo("/IdentificacaoNfse");
      Gerador.wCampo(tcStr, "#1", "CodigoCancelamento", Provedor == proSigep ? 2 : 1, Provedor == proSigep ? 2 : 1, 1,
                     CodigoCanc);
      if (Provedor == proISSNet) {
        Gerador.wCampo(tcStr, "#1", "MotivoCancelamentoNfse", 1, 255, 0, MotivoCanc);
      } else if (kMsgCancMotivo.Contem(Provedor)) {
        Gerador.wCampo(tcStr, "#1", "MotivoCancelamento", 1, 255, 1, MotivoCanc);
      } else if (Provedor == proSigep) {
        Gerador.wCampo(tcStr, "#1", "DescricaoCancelamento", 15, 200, 0, MotivoCanc);
      }
      break;
    }
  }
}

std::string TNFSeG::AberturaCancelamento() const {
  const std::string pedidoPadrao =
      "<" + Prefixo3 + "Pedido>" + "<" + Prefixo4 + "InfPedidoCancelamento" + aIdentificadorCanc + ">";
  if (kMsgCancSemPedido.Contem(Provedor)) return {};
  if (kMsgCancPedidoComNameSpace.Contem(Provedor)) {
    return "<" + Prefixo3 + "Pedido" + NameSpaceDad + ">" + "<" + Prefixo4 + "InfPedidoCancelamento" +
           aIdentificadorCanc + ">";
  }
  if (kMsgCancInfComNameSpace.Contem(Provedor)) {
    return "<" + Prefixo3 + "Pedido>" + "<" + Prefixo4 + "InfPedidoCancelamento " + aIdentificadorCanc +
           " xmlns=\"" + kNameSpaceAbrasfNFSe + "\">";
  }
  switch (Provedor) {
    case proIssCuritiba: return "<" + Prefixo3 + "Pedido>";
    case proAgili: case proAgiliv2: return "<" + Prefixo3 + "PedidoCancelamento>";
    case proSpeedGov: return "<Pedido><" + Prefixo4 + "InfPedidoCancelamento" + aIdentificadorCanc + ">";
    case proAdm: return "<Pedido><InfPedidoCancelamento" + aIdentificadorCanc + ">";
    case proSigep: {
      // Written outside the generator, so each value is escaped here.
      const std::string credenciais = "<" + Prefixo4 + "credenciais>" + MsgCancElemento(Prefixo4, "usuario", UserWeb) +
                                      MsgCancElemento(Prefixo4, "senha", SenhaWeb) +
                                      MsgCancElemento(Prefixo4, "chavePrivada", ChaveAcessoPrefeitura) + "</" +
                                      Prefixo4 + "credenciais>";
      return credenciais + pedidoPadrao;
    }
    case proElotech: {
      const std::string requerente =
          "<" + Prefixo4 + "IdentificacaoRequerente>" + "<" + Prefixo4 + "CpfCnpj>" +
          MsgCancElemento(Prefixo4, "Cnpj", CNPJ()) + "</" + Prefixo4 + "CpfCnpj>" +
          MsgCancElemento(Prefixo4, "InscricaoMunicipal", IM) + MsgCancElemento(Prefixo4, "Senha", SenhaWeb) +
          MsgCancElemento(Prefixo4, "Homologa", Transacao ? "true" : "false") + "</" + Prefixo4 +
          "IdentificacaoRequerente>";
      return requerente + pedidoPadrao;
    }
    default: return pedidoPadrao;
  }
}

std::string TNFSeG::FechamentoCancelamento() const {
  if (kMsgCancSemPedido.Contem(Provedor)) return {};
  switch (Provedor) {
    case proIssCuritiba: return "</" + Prefixo3 + "Pedido>";
    case proAgili: case proAgiliv2: return "</" + Prefixo3 + "PedidoCancelamento>";
    case proSpeedGov: return "</" + Prefixo4 + "InfPedidoCancelamento></Pedido>";
    case proAdm: return "</InfPedidoCancelamento></Pedido>";
    default: return "</" + Prefixo4 + "InfPedidoCancelamento>" + "</" + Prefixo3 + "Pedido>";
  }
}

std::string TNFSeG::Gera_DadosMsgCancelarNFSe() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  GerarItensCancelamento();
  Gerador.ArquivoFormatoXML = AberturaCancelamento() + Gerador.ArquivoFormatoXML + FechamentoCancelamento();
  return Concluir(mensagens::kSemCancelarNFSe);
}

std::string TNFSeG::Gera_DadosMsgSubstituirNFSe() {
  // The substitution carries the cancellation request of the replaced NFS-e.
  std::string corpo = Gera_DadosMsgCancelarNFSe();
  PossuiAlertas = Gerador.ListaDeAlertas.Count() > 0;
  if (mensagens::kSemSubstituirNFSe.Contem(Provedor)) corpo.clear();
  return corpo;
}

std::string TNFSeG::Gera_DadosMsgAbrirSessao() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  if (Provedor == proEL) {
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo("autenticarContribuinte");
    Gerador.Prefixo = Prefixo4;
    Gerador.wCampo(tcStr, "#1", "identificacaoPrestador", 14, 14, 1, CNPJ());
    GerarCampoSecreto("#2", "senha", 1, 14, SenhaWeb);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo("/autenticarContribuinte");
  }
  std::string corpo = Gerador.ArquivoFormatoXML;
  PossuiAlertas = Gerador.ListaDeAlertas.Count() > 0;
  if (Provedor != proEL) corpo.clear();
  return corpo;
}

std::string TNFSeG::Gera_DadosMsgFecharSessao() {
  PrepararAtributos();
  Gerador.ArquivoFormatoXML.clear();
  if (Provedor == proEL) {
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo("finalizarSessao");
    Gerador.Prefixo = Prefixo4;
    GerarCampoSecreto("#1", "hashIdentificador", 1, 40, HashIdent);
    Gerador.Prefixo = Prefixo3;
    Gerador.wGrupo("/finalizarSessao");
  }
  std::string corpo = Gerador.ArquivoFormatoXML;
  PossuiAlertas = Gerador.ListaDeAlertas.Count() > 0;
  if (Provedor != proEL) corpo.clear();
  return corpo;
}

}  // namespace orvo::nfse_legacy
