// nfse_legacy/servicos/nfse_web_service_tags.cpp — what goes around the body the message generator
// writes: the RPS of a batch in the form each provider takes them, the group's opening and closing
// tags by service and provider, and where the batch signature goes.
#include <string_view>
#include <utility>
#include <vector>

#include "dfe/exceptions.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_limpeza_resposta.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/nfse_web_service_base.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

constexpr const char* kTagsXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kTagsXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kTagsNsEquiplanoEsnfs = "http://www.equiplano.com.br/esnfs";
constexpr const char* kTagsNsEquiplanoEnfs = "http://www.equiplano.com.br/enfs";
constexpr const char* kTagsNsDsfLote = "http://localhost:8080/WsNFe2/lote";
constexpr const char* kTagsNsDsfTipos = "http://localhost:8080/WsNFe2/tp";
constexpr const char* kTagsDsfSchemas = "http://localhost:8080/WsNFe2/xsd/";
constexpr const char* kTagsNsSP = "http://www.prefeitura.sp.gov.br/nfe";
constexpr const char* kTagsNsBlumenau = "http://nfse.blumenau.sc.gov.br";
constexpr const char* kTagsIssNet = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";
constexpr const char* kTagsNsGinfesCancelar = "http://www.ginfes.com.br/servico_cancelar_nfse_envio";
constexpr const char* kTagsNsGinfesTipos = "http://www.ginfes.com.br/tipos";
// DSF São José dos Campos writes the ABRASF namespace with one slash after the scheme.
constexpr const char* kTagsNsAbrasfUmaBarra = "http:/www.abrasf.org.br/nfse.xsd";
constexpr const char* kTagsDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string TagsSem(std::string texto, std::string_view parte) {
  for (size_t p; (p = texto.find(parte)) != std::string::npos;) texto.erase(p, parte.size());
  return texto;
}

std::string TagsAspas(const std::string& valor) { return "\"" + valor + "\""; }

// ---- Provider sets of the RPS accumulation --------------------------------------------------
constexpr TConjuntoProvedores kRpsAssinadoRpsInteiro200{profintelISS, proSimplISSv2, proSmarAPDv23};
constexpr TConjuntoProvedores kRpsSoUltimoAssinado{proSMARAPD, proIPM, proGiap};
constexpr TConjuntoProvedores kRpsNaoAssinadoComoVeio200{proCONAM, proGiap};
constexpr TConjuntoProvedores kRpsNaoAssinadoSemDeclaracao{proIssDSF, proEquiplano, proAssessorPublico, proSiat};
constexpr TConjuntoProvedores kRpsNaoAssinadoComoVeio{proEL, proGeisWeb, proCONAM};
constexpr TConjuntoProvedores kRpsNaoAssinadoNFSeInfisc{proInfisc, proInfiscv11};
constexpr TConjuntoProvedores kRpsNaoAssinadoRPSMaiusculo{proSP, proNotaBlu, proCTA};
constexpr TConjuntoProvedores kRpsSoUltimoNaoAssinado{proSMARAPD, proIPM, proLencois, proSigIss, proWebFisco};

// ---- The opening tag ------------------------------------------------------------------------
enum class TFormaTagI {
  Fd,          // "<" G NSD ">"
  F1,          // "<" G ">"
  F0,          // nothing
  FM,          // F1 in Manaus, Fd elsewhere
  Equiplano,   // the Equiplano schema location of the service
  Saatri,      // Fd with the XSI and XSD declarations
  ABase,       // Fd with the XSI declaration
  CTA,         // the DSF batch namespaces and schema location
  Agili,       // Fd and the city hall's managing unit
  SJP,         // Fd with the query's Id
  SP,          // São Paulo's namespace
  NotaBlu,     // Blumenau's namespace with XSI
  DBSellerRps, // Fd inside "ConsultarNfsePorRps"
  Substituir,  // Fd and the substitution group
  Infisc,      // F1 with the version attribute every Infisc request carries
};

struct TRegraTagI {
  TConjuntoProvedores provedores;
  TFormaTagI forma;
};

// The first rule naming the provider gives the form; none gives Fd.
template <size_t N>
TFormaTagI TagsFormaI(const TRegraTagI (&regras)[N], TnfseProvedor p, TFormaTagI padrao = TFormaTagI::Fd) {
  for (const TRegraTagI& r : regras)
    if (r.provedores.Contem(p)) return r.forma;
  return padrao;
}

constexpr TRegraTagI kTagIRecepcao[] = {
    {{proAbaco}, TFormaTagI::FM},
    {{proEquiplano}, TFormaTagI::Equiplano},
    {{proSimplISS, proFISSLex, proEL, proCONAM, proGiap, proDSFv2}, TFormaTagI::F1},
    {{proSaatri}, TFormaTagI::Saatri},
    {{proInfisc, proGoverna, proInfiscv11, proSMARAPD, proIPM, proAssessorPublico, proSigIss}, TFormaTagI::F0},
    {{proABase}, TFormaTagI::ABase},
    {{proCTA}, TFormaTagI::CTA},
};
constexpr TRegraTagI kTagIConsultaLote[] = {
    {{proAbaco}, TFormaTagI::FM},
    {{proEquiplano}, TFormaTagI::Equiplano},
    {{proSimplISS, proEL, proTinus, proGeisWeb, proDSFv2}, TFormaTagI::F1},
    {{proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico}, TFormaTagI::F0},
    {{proAgili}, TFormaTagI::Agili},
    {{proSJP}, TFormaTagI::SJP},
    {{proSP}, TFormaTagI::SP},
    {{proNotaBlu}, TFormaTagI::NotaBlu},
};
constexpr TRegraTagI kTagIConsultaNfseRps[] = {
    {{proAbaco}, TFormaTagI::FM},
    {{proEquiplano}, TFormaTagI::Equiplano},
    {{proSimplISS, proEL, proTinus, proDSFv2}, TFormaTagI::F1},
    {{proFISSLex, proGoverna, proSMARAPD, proIPM, proGiap, proAssessorPublico, proSigIss}, TFormaTagI::F0},
    {{proDBSeller}, TFormaTagI::DBSellerRps},
    {{proSJP}, TFormaTagI::SJP},
    {{proSP}, TFormaTagI::SP},
    {{proNotaBlu}, TFormaTagI::NotaBlu},
};
constexpr TRegraTagI kTagIConsultaSitLote[] = {
    {{proAbaco}, TFormaTagI::FM},
    {{proEquiplano}, TFormaTagI::Equiplano},
    {{proInfisc, proInfiscv11}, TFormaTagI::Infisc},
    {{proSimplISS, proEL, proTinus}, TFormaTagI::F1},
    {{proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico}, TFormaTagI::F0},
    {{proSJP}, TFormaTagI::SJP},
    {{proSP}, TFormaTagI::SP},
    {{proNotaBlu}, TFormaTagI::NotaBlu},
};
// São Paulo's NFS-e query, in either form, is an element of its city-hall namespace, as its
// other queries are.
constexpr TRegraTagI kTagIConsultaNfse[] = {
    {{proAbaco}, TFormaTagI::FM},
    {{proSimplISS, proEL, proInfisc, proTinus, proInfiscv11, proNotaBlu, proGeisWeb, proDSFv2}, TFormaTagI::F1},
    {{proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico, proSigIss}, TFormaTagI::F0},
    {{proSJP}, TFormaTagI::SJP},
    {{proSP}, TFormaTagI::SP},
};
constexpr TRegraTagI kTagIGerar[] = {
    {{proSimplISS, proEgoverneISS, proTinus, proDSFv2}, TFormaTagI::F1},
    {{proSMARAPD, proIPM, proGiap, proAssessorPublico, proSigIss, proWebFisco, proLencois}, TFormaTagI::F0},
};
constexpr TRegraTagI kTagISincrono[] = {
    {{proAssessorPublico}, TFormaTagI::F0},
    {{proDSFv2}, TFormaTagI::F1},
};
constexpr TRegraTagI kTagISubstituir[] = {
    {{proAgili}, TFormaTagI::Agili},
    {{proAgiliv2}, TFormaTagI::Fd},
    {{proSMARAPD, proIPM, proGiap, proAssessorPublico}, TFormaTagI::F0},
    {{proDSFv2}, TFormaTagI::F1},
};

// The cancellation's own rules.
constexpr TConjuntoProvedores kTagICancelarF0{proBetha, proGoverna, proSMARAPD, proIPM, proGiap, proAssessorPublico,
                                              proSigIss};
constexpr TConjuntoProvedores kTagICancelarF1{proSimplISS, proEL,         proInfisc,   proTinus, proCONAM,
                                              proPronimv2, proInfiscv11, proGeisWeb, proDSFv2};

// ---- The closing tag: the providers that close with nothing -------------------------------
constexpr TConjuntoProvedores kTagFVazioRecepcao{proInfisc, proGoverna, proInfiscv11, proSMARAPD, proIPM,
                                                 proAssessorPublico, proSigIss};
constexpr TConjuntoProvedores kTagFVazioConsultaLote{proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico};
constexpr TConjuntoProvedores kTagFVazioConsultaRpsNfse{proFISSLex, proGoverna, proSMARAPD, proIPM,
                                                        proGiap,    proAssessorPublico, proSigIss};
constexpr TConjuntoProvedores kTagFVazioConsultaNfse{proFISSLex, proSMARAPD, proIPM, proGiap, proAssessorPublico,
                                                     proSigIss};
constexpr TConjuntoProvedores kTagFVazioCancelar{proBetha, proGoverna, proSMARAPD, proIPM, proGiap, proAssessorPublico,
                                                 proSigIss};
// Lencois's message is its "Nota" alone, opened by nothing: closed by nothing either.
constexpr TConjuntoProvedores kTagFVazioGerar{proIPM, proAssessorPublico, proSigIss, proWebFisco, proLencois};
constexpr TConjuntoProvedores kTagFVazioSubstituir{proSMARAPD, proIPM, proGiap, proAssessorPublico};

// ---- Signature places ---------------------------------------------------------------------
constexpr TConjuntoProvedores kAssinaturaSemUri{proAbaco, proBetha, proRecife, proRJ, proPublica, proFISSLex,
                                                proIssCuritiba};
constexpr TConjuntoProvedores kAssinaturaInfisc{proInfisc, proInfiscv11};
constexpr TConjuntoProvedores kAssinaturaDsf{proIssDSF, proSiat};

}  // namespace

// The identifier attribute of an XML-DSig Signature element.
constexpr const char* kAtributoIdAssinatura = "Id";

void TNFSeWebService::AssinarRpsNoContextoDaMensagem(TNotasFiscais& ANotas, int AQuantidade) {
  DefinirTagIeTagF();
  // The prefixed declarations of the opening tags, each as written (` xmlns:p="..."`).
  std::vector<std::pair<std::string, std::string>> declaracoes;
  const std::string marca = " xmlns:";
  for (size_t pos = FTagI.find(marca); pos != std::string::npos; pos = FTagI.find(marca, pos + 1)) {
    const size_t igual = FTagI.find('=', pos);
    if (igual == std::string::npos || igual + 1 >= FTagI.size() || FTagI[igual + 1] != '"') continue;
    const size_t fim = FTagI.find('"', igual + 2);
    if (fim == std::string::npos) continue;
    declaracoes.emplace_back(FTagI.substr(pos + 1, igual - pos - 1), FTagI.substr(pos, fim + 1 - pos));
  }
  if (declaracoes.empty()) return;
  for (int i = 0; i < AQuantidade; ++i) {
    NotaFiscal& nota = ANotas[i];
    std::string em_volta;
    for (const auto& [nome, declaracao] : declaracoes)
      if (nota.XMLOriginal().find(nome + "=") == std::string::npos) em_volta += declaracao;
    if (!em_volta.empty()) nota.Assinar(true, em_volta);
  }
}

std::string TNFSeWebService::TrechoDoRps(const std::string& ARPS, const std::string& inicio,
                                         const std::string& fim) const {
  const size_t a = ARPS.find(inicio);
  const size_t b = a == std::string::npos ? a : ARPS.find(fim, a + inicio.size());
  if (b == std::string::npos) {
    const std::string& provedor = FPConfiguracoesNFSe->Geral().xProvedor();
    throw dfe::EOrvoDFeException("O RPS escrito para o provedor " + provedor + " não traz " + inicio + " ... " + fim +
                                 " onde o lote o procura: confira [XML] VersaoXML do arquivo do provedor " +
                                 provedor + ".ini");
  }
  return ARPS.substr(a + inicio.size(), b - a - inicio.size());
}

void TNFSeWebService::IncluirRpsAssinado(const std::string& ARPS) {
  const std::string& p4 = FPrefixo4;
  if (FVersaoNFSe == ve200) {
    if (kRpsAssinadoRpsInteiro200.Contem(FProvedor)) {
      FvNotas += "<" + p4 + "Rps" + TrechoDoRps(ARPS, "<" + p4 + "Rps", "</Signature>") + "</Signature></" + p4 + "Rps>";
    } else if (FProvedor == ProTecnos) {
      FvNotas += "<" + p4 + "Rps><" + p4 + "tcDeclaracaoPrestacaoServico" +
                 TrechoDoRps(ARPS, "<" + p4 + "tcDeclaracaoPrestacaoServico", "</Signature>") + "</Signature></" + p4 +
                 "tcDeclaracaoPrestacaoServico></" + p4 + "Rps>";
    } else if (FProvedor == proFriburgo) {
      // Friburgo's declaration is identified by the RPS number.
      FvNotas += "<" + p4 + "Rps><" + p4 + "InfDeclaracaoPrestacaoServico Id=" +
                 TagsAspas(TrechoDoRps(ARPS, "<Numero>", "</Numero>")) +
                 TrechoDoRps(ARPS, "<" + p4 + "InfDeclaracaoPrestacaoServico", "</Signature>") + "</Signature></" + p4 +
                 "Rps>";
    } else {
      FvNotas += "<" + p4 + "Rps><" + p4 + "InfDeclaracaoPrestacaoServico" +
                 TrechoDoRps(ARPS, "<" + p4 + "InfDeclaracaoPrestacaoServico", "</Signature>") + "</Signature></" + p4 +
                 "Rps>";
    }
    return;
  }
  if (FProvedor == proEgoverneISS) {
    FvNotas += "<rgm:NotaFiscal" + TrechoDoRps(ARPS, "<rgm:NotaFiscal", "</Signature>") + "</Signature></rgm:NotaFiscal>";
  } else if (kRpsSoUltimoAssinado.Contem(FProvedor)) {
    FvNotas = ARPS;
  } else if (FProvedor == proGeisWeb) {
    FvNotas += "<" + p4 + "Rps" + TrechoDoRps(ARPS, "<" + p4 + "Rps", "</Signature>") + "</Signature></" + p4 + "Rps>";
  } else {
    FvNotas += "<" + p4 + "Rps><" + p4 + "InfRps" + TrechoDoRps(ARPS, "<" + p4 + "InfRps", "</Signature>") +
               "</Signature></" + p4 + "Rps>";
  }
}

void TNFSeWebService::IncluirRpsNaoAssinado(const std::string& ARPS) {
  const std::string& p4 = FPrefixo4;
  const std::string inf = p4 + "InfDeclaracaoPrestacaoServico";
  auto declaracao = [&]() {
    return "<" + p4 + "DeclaracaoPrestacaoServico" + TrechoDoRps(ARPS, "<" + inf, "</" + inf + ">") + "</" + p4 +
           "DeclaracaoPrestacaoServico>";
  };
  if (FVersaoNFSe == ve200) {
    if (FProvedor == ProTecnos) {
      const std::string tc = p4 + "tcDeclaracaoPrestacaoServico";
      FvNotas += "<" + p4 + "Rps><" + tc + TrechoDoRps(ARPS, "<" + tc, "</" + tc + ">") + "</" + tc + "></" + p4 + "Rps>";
    } else if (kRpsNaoAssinadoComoVeio200.Contem(FProvedor)) {
      FvNotas += ARPS;
    } else if (FProvedor == proAgiliv2) {
      FvNotas += declaracao();
    } else if (FProvedor == proSigep) {
      FvNotas += "<" + p4 + "credenciais>" + TrechoDoRps(ARPS, "<" + p4 + "credenciais>", "</" + inf + ">") + "</" +
                 inf + "></" + p4 + "Rps>";
    } else {
      FvNotas += "<" + p4 + "Rps><" + inf + TrechoDoRps(ARPS, "<" + inf, "</" + inf + ">") + "</" + inf + "></" + p4 +
                 "Rps>";
    }
    return;
  }
  if (kRpsNaoAssinadoSemDeclaracao.Contem(FProvedor)) {
    FvNotas += TagsSem(ARPS, kTagsDeclaracaoUtf8);
  } else if (FProvedor == proAgili) {
    FvNotas += declaracao();
  } else if (FProvedor == proGoverna) {
    // Governa's RPS is written as a batch of its own (the issuer's header and the RPS): the batch
    // takes its RPS alone, the header once in the batch's opening.
    FvNotas += "<" + p4 + "Rps>" + TrechoDoRps(ARPS, "<" + p4 + "Rps>", "</" + p4 + "Rps>") + "</" + p4 + "Rps>";
  } else if (kRpsNaoAssinadoComoVeio.Contem(FProvedor)) {
    FvNotas += ARPS;
  } else if (FProvedor == proEgoverneISS) {
    FvNotas += "<rgm:NotaFiscal>" + TrechoDoRps(ARPS, "<rgm:NotaFiscal>", "</rgm:NotaFiscal>") + "</rgm:NotaFiscal>";
  } else if (kRpsNaoAssinadoNFSeInfisc.Contem(FProvedor)) {
    FvNotas += "<NFS-e" + TrechoDoRps(ARPS, "<NFS-e", "</NFS-e>") + "</NFS-e>";
  } else if (FProvedor == proNFSeBrasil) {
    FvNotas += "<Rps>" + TagsSem(TagsSem(TagsSem(ARPS, "</Rps>"), "<Rps>"), "<InfRps>") + "</Rps>";
  } else if (kRpsNaoAssinadoRPSMaiusculo.Contem(FProvedor)) {
    FvNotas += "<RPS xmlns=\"\"" + TrechoDoRps(ARPS, "<RPS", "</RPS>") + "</RPS>";
  } else if (kRpsSoUltimoNaoAssinado.Contem(FProvedor)) {
    FvNotas = ARPS;
  } else {
    FvNotas += "<" + p4 + "Rps><" + p4 + "InfRps" + TrechoDoRps(ARPS, "<" + p4 + "InfRps", "</Rps>") + "</" + p4 + "Rps>";
  }
}

void TNFSeWebService::DefinirTagIeTagF() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const std::string& g = FTagGrupo;
  const std::string fd = "<" + g + FNameSpaceDad + ">";
  const std::string f1 = "<" + g + ">";
  const std::string ff = "</" + g + ">";
  const bool manaus = geral.CodigoMunicipio() == 1302603;

  auto equiplano = [&](const char* xsd) {
    return "<" + g + " xmlns:es=" + TagsAspas(kTagsNsEquiplanoEsnfs) + " xmlns:xsi=" + TagsAspas(kTagsXsi) +
           " xsi:schemaLocation=\"" + kTagsNsEquiplanoEnfs + " " + xsd + "\">";
  };
  auto montar = [&](TFormaTagI forma, const char* xsd_equiplano) -> std::string {
    switch (forma) {
      case TFormaTagI::Fd: return fd;
      case TFormaTagI::F1: return f1;
      case TFormaTagI::F0: return "";
      case TFormaTagI::Infisc: return "<" + g + " versao=\"1.0\">";
      case TFormaTagI::FM: return manaus ? f1 : fd;
      case TFormaTagI::Equiplano: return equiplano(xsd_equiplano);
      case TFormaTagI::Saatri:
        return "<" + g + FNameSpaceDad + " xmlns:xsi=" + TagsAspas(kTagsXsi) + " xmlns:xsd=" + TagsAspas(kTagsXsd) +
               ">";
      case TFormaTagI::ABase: return "<" + g + FNameSpaceDad + " xmlns:xsi=" + TagsAspas(kTagsXsi) + ">";
      case TFormaTagI::CTA:
        return "<" + g + " xmlns:ns1=" + TagsAspas(kTagsNsDsfLote) + " xmlns:tipos=" + TagsAspas(kTagsNsDsfTipos) +
               " xmlns:xsi=" + TagsAspas(kTagsXsi) + " xsi:schemaLocation=\"" + kTagsNsDsfLote + " " +
               kTagsDsfSchemas + "ReqEnvioLoteRPS.xsd\">";
      case TFormaTagI::Agili:
        return fd + "<UnidadeGestora>" + foundation::FiltrarDigitos(geral.CNPJPrefeitura) + "</UnidadeGestora>";
      case TFormaTagI::SJP: return "<" + g + FNameSpaceDad + " Id=\"consultar\">";
      case TFormaTagI::SP: return "<" + g + " xmlns=" + TagsAspas(kTagsNsSP) + ">";
      case TFormaTagI::NotaBlu:
        return "<" + g + " xmlns=" + TagsAspas(kTagsNsBlumenau) + " xmlns:xsi=" + TagsAspas(kTagsXsi) + ">";
      case TFormaTagI::DBSellerRps: return "<ConsultarNfsePorRps>" + fd;
      case TFormaTagI::Substituir: return fd + "<" + FPrefixo3 + "SubstituicaoNfse>";
    }
    return fd;
  };

  switch (FPLayout) {
    case LayNfseRecepcaoLote:
      FTagI = montar(TagsFormaI(kTagIRecepcao, FProvedor), "esRecepcionarLoteRpsEnvio_v01.xsd");
      FTagF = kTagFVazioRecepcao.Contem(FProvedor) ? "" : ff;
      break;
    case LayNfseConsultaLote:
      FTagI = montar(TagsFormaI(kTagIConsultaLote, FProvedor), "esConsultarLoteRpsEnvio_v01.xsd");
      FTagF = kTagFVazioConsultaLote.Contem(FProvedor) ? "" : ff;
      break;
    case LayNfseConsultaNfseRps:
      FTagI = montar(TagsFormaI(kTagIConsultaNfseRps, FProvedor), "esConsultarNfsePorRpsEnvio_v01.xsd");
      FTagF = kTagFVazioConsultaRpsNfse.Contem(FProvedor) ? "" : ff;
      if (FProvedor == proDBSeller) FTagF = ff + "</ConsultarNfsePorRps>";
      break;
    case LayNfseConsultaSitLoteRps:
      FTagI = montar(TagsFormaI(kTagIConsultaSitLote, FProvedor), "esConsultarSituacaoLoteRpsEnvio_v01.xsd");
      FTagF = kTagFVazioConsultaLote.Contem(FProvedor) ? "" : ff;
      break;
    case LayNfseConsultaNfse:
      FTagI = montar(TagsFormaI(kTagIConsultaNfse, FProvedor), "");
      FTagF = kTagFVazioConsultaNfse.Contem(FProvedor) ? "" : ff;
      break;
    case LayNfseCancelaNfse:
      FNameSpaceCan.clear();
      if (FProvedor == proISSNet) {
        FNameSpaceCan = " xmlns:p1=" + TagsAspas(std::string(kTagsIssNet) + "servico_cancelar_nfse_envio.xsd") +
                        " xmlns:tc=" + TagsAspas(std::string(kTagsIssNet) + "tipos_complexos.xsd") +
                        " xmlns:ts=" + TagsAspas(std::string(kTagsIssNet) + "tipos_simples.xsd");
        FTagI = "<p1:" + g + FNameSpaceCan + ">";
      } else if (FProvedor == proGINFES) {
        FNameSpaceCan = " xmlns=" + TagsAspas(kTagsNsGinfesCancelar) + " xmlns:ns4=" + TagsAspas(kTagsNsGinfesTipos);
        FTagI = "<" + g + FNameSpaceCan + ">";
      } else if (FProvedor == proAbaco) {
        FTagI = manaus ? f1 : fd;
      } else if (kTagICancelarF0.Contem(FProvedor)) {
        FTagI = "";
      } else if (FProvedor == proEquiplano) {
        FTagI = equiplano("esCancelarNfseEnvio_v01.xsd");
      } else if (kTagICancelarF1.Contem(FProvedor)) {
        FTagI = f1;
      } else if (FProvedor == proAgili) {
        FTagI = montar(TFormaTagI::Agili, "");
      } else if (FProvedor == proSP) {
        FTagI = montar(TFormaTagI::SP, "");
      } else if (FProvedor == proDSFSJC) {
        FNameSpaceCan = " xmlns=" + TagsAspas(kTagsNsAbrasfUmaBarra) + " xmlns:ns3=" + TagsAspas(kTagsNsAbrasfUmaBarra) +
                        " xmlns:ns4=" + TagsAspas(kTagsNsAbrasfUmaBarra);
        FTagI = "<" + g + FNameSpaceCan + ">";
      } else {
        FNameSpaceCan = FNameSpaceDad;
        FTagI = "<" + g + FNameSpaceCan + ">";
      }
      if (FProvedor == proDBSeller) FTagI = "<CancelarNfse>" + FTagI;
      if (FProvedor == proISSNet)
        FTagF = "</p1:" + g + ">";
      else if (kTagFVazioCancelar.Contem(FProvedor))
        FTagF = "";
      else if (FProvedor == proDBSeller)
        FTagF = ff + "</CancelarNfse>";
      else
        FTagF = ff;
      break;
    case LayNfseGerar:
      FTagI = montar(TagsFormaI(kTagIGerar, FProvedor), "");
      FTagF = kTagFVazioGerar.Contem(FProvedor) ? "" : ff;
      break;
    case LayNfseRecepcaoLoteSincrono:
      FTagI = montar(TagsFormaI(kTagISincrono, FProvedor), "");
      FTagF = FProvedor == proAssessorPublico ? "" : ff;
      break;
    case LayNfseSubstituiNfse:
      FTagI = montar(TagsFormaI(kTagISubstituir, FProvedor, TFormaTagI::Substituir), "");
      if (FProvedor == proAgili || FProvedor == proAgiliv2)
        FTagF = ff;
      else if (kTagFVazioSubstituir.Contem(FProvedor))
        FTagF = "";
      else
        FTagF = "</" + FPrefixo3 + "SubstituicaoNfse>" + ff;
      break;
    case LayNfseAbrirSessao:
    case LayNfseFecharSessao:
      FTagI.clear();
      FTagF.clear();
      break;
    case LayNfseConsultaURL:
      FTagI = fd;
      FTagF = ff;
      break;
  }
}

void TNFSeWebService::DefinirDadosAssinatura(const std::string& ATagGrupo) {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  std::string t = RetirarPrefixosXmlNFSe("<" + ATagGrupo, FProvedor);
  if (!t.empty() && t[0] == '<') t.erase(0, 1);

  FxSignatureNode.clear();
  FxDSIGNSLote.clear();
  FxIdSignature.clear();
  // The signature's own identifier is the Id attribute XML-DSig gives the Signature element, whatever
  // the provider calls its elements' identifier (Identificador, "id" in the ABRASF 1.00 schema): a
  // Signature with "id" is refused by every schema that imports XML-DSig.
  const std::string id = kAtributoIdAssinatura;

  switch (FPLayout) {
    case LayNfseConsultaLote:
    case LayNfseConsultaNfseRps:
    case LayNfseConsultaSitLoteRps:
    case LayNfseConsultaNfse:
      FxIdSignature = " " + id + "=\"consultar";
      return;
    case LayNfseRecepcaoLote:
    case LayNfseGerar:
    case LayNfseRecepcaoLoteSincrono:
      break;
    default:
      return;
  }
  if (!geral.ConfigAssinar.RPS && !geral.ConfigAssinar.RpsGerar) return;

  if (!FURI.empty()) {
    if (kAssinaturaSemUri.Contem(FProvedor)) return;
    FxSignatureNode = ".//ds:Signature[@" + id + "=\"AssLote_" + FURI + "\"]";
    FxIdSignature = " " + id + "=\"AssLote_" + FURI;
    return;
  }

  std::string prefixo = "ds1:", abertura = " xmlns=\"";
  if (!FPrefixo3.empty()) {
    prefixo = FPrefixo3;
    std::string nome = FPrefixo3;
    const size_t dois_pontos = nome.find(':');
    if (dois_pontos != std::string::npos) nome.erase(dois_pontos, 1);
    abertura = " xmlns:" + nome + "=\"";
  }
  std::string prefixo_sem = prefixo;
  if (const size_t c = prefixo_sem.find(':'); c != std::string::npos) prefixo_sem.erase(c, 1);

  // Positions are 0-based here: `inicio` is the double quote that opens the namespace value of
  // the group, `fim` the one that closes the first attribute value ending the tag.
  size_t inicio = std::string::npos;
  if (kAssinaturaInfisc.Contem(FProvedor)) {
    FxSignatureNode = ".//ds:Signature";
    const size_t pos = FPDadosMsg.find(t);
    if (pos != std::string::npos) inicio = pos + (t + abertura).size();
  } else {
    FxSignatureNode = ".//" + prefixo + t + "/ds:Signature";
    const size_t pos = FPDadosMsg.find(t + abertura);
    if (pos != std::string::npos) inicio = pos + (t + abertura).size() - 1;
  }
  const size_t fecha = FPDadosMsg.find("\">");
  if (kAssinaturaDsf.Contem(FProvedor)) {
    FxDSIGNSLote = "xmlns:" + prefixo_sem + "=\"" + rtl::Trim(FNameSpace) + "\"";
  } else {
    // A group tag the body lacks gives an empty value rather than a read outside the text.
    std::string valor;
    if (inicio != std::string::npos && fecha != std::string::npos && fecha >= inicio)
      valor = FPDadosMsg.substr(inicio, fecha - inicio + 1);
    FxDSIGNSLote = "xmlns:" + prefixo_sem + "=" + valor;
  }
  if (FProvedor == proSigep) FxDSIGNSLote = "xmlns:ds=";
}

}  // namespace orvo::nfse_legacy
