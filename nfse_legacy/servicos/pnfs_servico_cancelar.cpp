// nfse_legacy/servicos/pnfs_servico_cancelar.cpp — the NFS-e cancellation of the older NFS-e
// component.
#include "nfse_legacy/servicos/pnfs_servico_cancelar.h"

#include <filesystem>

#include "dfe/security/dfe_ssl.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/codes/pnfs_conversao.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

constexpr const char* kCancCrLf = "\r\n";
constexpr const char* kCancSemNotas = "ERRO: Nenhuma NFS-e carregada ao componente";
// The address ISSNet's and ISSIntel's signatures reference.
constexpr const char* kCancUriRefXhtml = "http://www.w3.org/TR/2000/REC-xhtml1-20000126/";
constexpr const char* kCancNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kCancNsAbrasfUmaBarra = "http:/www.abrasf.org.br/nfse.xsd";
constexpr const char* kCancVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kCancVersaTeste = "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";

// The group tag keeps no data prefix.
constexpr TConjuntoProvedores kCancGrupoSemPrefixo{proGINFES, proDSFSJC};
// The signed element keeps no data prefix.
constexpr TConjuntoProvedores kCancDocSemPrefixo{proGINFES, proBetha, proDSFSJC};
// The verification code comes from the first note.
constexpr TConjuntoProvedores kCancCodigoDaNota{proIssDSF, proSiat};
// Request without identifier.
constexpr TConjuntoProvedores kCancSemUri{proEquiplano, proIssCuritiba, proSP,  proNotaBlu,   proSMARAPD,
                                          proIPM,       proGiap,        proSigIss, proSmarAPDv23};
constexpr TConjuntoProvedores kCancUriRef{proISSNet, proISSIntel};
constexpr TConjuntoProvedores kCancUriCancelamentoNF{proRecife, proRJ, proFriburgo};
constexpr TConjuntoProvedores kCancUriCanc{proPublica, proDigifred, proPronimv2};
constexpr TConjuntoProvedores kCancUriNumero{proGovDigital, ProTecnos};
// One Nota group per note (or from the service's own number).
constexpr TConjuntoProvedores kCancNotasDsf{proIssDSF, proCTA, proSiat};
constexpr TConjuntoProvedores kCancNotasInfisc{proInfisc, proInfiscv11};
// Providers whose request reads the first note and so refuse an empty list before it.
constexpr TConjuntoProvedores kCancExigeNota{proInfisc, proInfiscv11, proGoverna, proSigIss,
                                             proCenti,  proFiorilli,  proEgoverneISS};
// Providers that sign the São Paulo way.
constexpr TConjuntoProvedores kCancAssinaturaSP{proSP, proNotaBlu};
constexpr TConjuntoProvedores kCancMunicipioBetha{proBetha, proBethav2};
// The cancellation namespace goes inside the tag before the request's information element.
constexpr TConjuntoProvedores kCancNameSpaceInterno{proISSNet, proISSe, ProTecnos};
// Go on without an envelope template.
constexpr TConjuntoProvedores kCancSemEnvelope{proIPM, proAdm};

std::string CancTrocar(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  for (size_t pos = 0; (pos = texto.find(de, pos)) != std::string::npos; pos += para.size())
    texto.replace(pos, de.size(), para);
  return texto;
}

std::string CancInserirAntes(std::string texto, const std::string& marca, const std::string& inserir) {
  const size_t pos = texto.find(marca);
  if (pos != std::string::npos) texto.insert(pos, inserir);
  return texto;
}

std::string CancRemoverPrimeiro(std::string texto, const std::string& trecho) {
  if (trecho.empty()) return texto;
  const size_t pos = texto.find(trecho);
  if (pos != std::string::npos) texto.erase(pos, trecho.size());
  return texto;
}

// The first `largura` characters, or the text left-padded with zeros to that width.
std::string CancZerosCortado(const std::string& texto, size_t largura) {
  if (texto.size() >= largura) return texto.substr(0, largura);
  return std::string(largura - texto.size(), '0') + texto;
}

}  // namespace

TNFSeCancelarNFSe::TNFSeCancelarNFSe(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeCancelarNFSe::~TNFSeCancelarNFSe() = default;

void TNFSeCancelarNFSe::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeCancelamento;
  FPLayout = LayNfseCancelaNfse;
  FPArqEnv = "ped-can";
  FPArqResp = "can";
  FDataHora = 0;
  FCancelada = false;
  FNumeroConfirmado.clear();
  FRetornoNFSe.reset();
}

void TNFSeCancelarNFSe::DefinirServicoEAction() {
  FPServico = "NFSeCancNfse";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Cancelar;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeCancelarNFSe::DefinirURL() {
  FPLayout = LayNfseCancelaNfse;
  TNFSeWebService::DefinirURL();
}

std::string TNFSeCancelarNFSe::AssinaturaCancelamento(const std::string& AIM) const {
  const std::string texto = CancZerosCortado(AIM, 8) + CancZerosCortado(FNumeroNFSe, 12);
  return Componente().SSL().CalcHash(texto, dfe::dgstSHA1, dfe::outBase64, true);
}

void TNFSeCancelarNFSe::GerarNotasCancelamento() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  TNotasFiscais& notas = *FNotasFiscais;
  dfe::TGerador gerador;
  auto nota_dsf = [&](const std::string& numero, const std::string& numero_nota, const std::string& codigo) {
    gerador.ArquivoFormatoXML.clear();
    gerador.wGrupo("Nota Id=\"nota:" + numero + "\"");
    gerador.wCampo(tcStr, "", "InscricaoMunicipalPrestador", 1, 11, 1, geral.Emitente.InscMun, "");
    gerador.wCampo(tcStr, "", "NumeroNota", 1, 12, 1, numero_nota, "");
    gerador.wCampo(tcStr, "", "CodigoVerificacao", 1, 255, 1, codigo, "");
    gerador.wCampo(tcStr, "", "MotivoCancelamento", 1, 80, 1, FMotivoCancelamento, "");
    gerador.wGrupo("/Nota");
    FvNotas += gerador.ArquivoFormatoXML;
  };

  if (kCancNotasDsf.Contem(FProvedor)) {
    if (notas.Count() == 0) {
      nota_dsf(FNumeroNFSe, FNumeroNFSe, FCodigoVerificacao);
      return;
    }
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFSe& n = notas[i].NFSe();
      nota_dsf(n.Numero, foundation::FiltrarDigitos(n.Numero), n.CodigoVerificacao);
    }
    return;
  }
  if (kCancNotasInfisc.Contem(FProvedor)) {
    for (int i = 0; i < notas.Count(); ++i) {
      gerador.ArquivoFormatoXML.clear();
      gerador.wCampo(tcStr, "", "chvAcessoNFS-e", 1, 39, 1, notas[i].NFSe().ChaveNFSe, "");
      gerador.wCampo(tcStr, "", "motivo", 1, 39, 1, FCodigoCancelamento, "");
      FvNotas += gerador.ArquivoFormatoXML;
    }
    return;
  }
  if (FProvedor == proGoverna) {
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFSe& n = notas[i].NFSe();
      gerador.ArquivoFormatoXML.clear();
      gerador.wGrupo(FPrefixo4 + "NotCan");
      gerador.wGrupo(FPrefixo4 + "InfNotCan");
      gerador.wCampo(tcStr, "", FPrefixo3 + "NumNot", 1, 10, 1, foundation::FiltrarDigitos(n.Numero), "");
      gerador.wCampo(tcStr, "", FPrefixo3 + "CodVer", 1, 255, 1, n.CodigoVerificacao, "");
      gerador.wCampo(tcStr, "", FPrefixo3 + "DesMotCan", 1, 80, 1, FMotivoCancelamento, "");
      gerador.wGrupo("/" + FPrefixo4 + "InfNotCan");
      gerador.wGrupo("/" + FPrefixo4 + "NotCan");
      FvNotas += gerador.ArquivoFormatoXML;
    }
    return;
  }
  if (FProvedor == proSigIss) {
    const TNFSe& n = notas[0].NFSe();
    const std::string& p = FPrefixo4;
    gerador.ArquivoFormatoXML.clear();
    gerador.wGrupo(p + "CancelarNota");
    gerador.wGrupo(p + "DadosPrestador");
    gerador.wCampo(tcInt, "", p + "ccm", 1, 15, 0, n.Prestador.Usuario, "");
    gerador.wCampo(tcStr, "", p + "cnpj", 11, 14, 1, foundation::FiltrarDigitos(n.Prestador.Cnpj), "");
    gerador.wCampo(tcStr, "", p + "senha", 1, 10, 1, n.Prestador.Senha, "");
    gerador.wGrupo("/" + p + "DadosPrestador");
    gerador.wGrupo(p + "DescricaoCancelaNota");
    gerador.wCampo(tcStr, "", p + "nota", 1, 10, 1, foundation::FiltrarDigitos(n.Numero), "");
    gerador.wCampo(tcStr, "", p + "motivo", 1, 255, 1, FMotivoCancelamento, "");
    gerador.wCampo(tcStr, "", p + "email", 1, 80, 1, n.Tomador.Contato.Email, "");
    gerador.wGrupo("/" + p + "DescricaoCancelaNota");
    gerador.wGrupo("/" + p + "CancelarNota");
    FvNotas += gerador.ArquivoFormatoXML;
  }
}

void TNFSeCancelarNFSe::DefinirDadosMsg() {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const TParamEnvelope& param = geral.ConfigEnvelope.Cancelar;
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  TNotasFiscais& notas = *FNotasFiscais;
  const bool tem_notas = notas.Count() > 0;

  // Every provider whose request is made from the notes reads the first one: an empty list is
  // refused before anything is built or sent.
  if (!tem_notas && kCancExigeNota.Contem(FProvedor)) {
    DispararExcecao(kCancSemNotas);
    return;
  }

  FCabecalhoStr = param.CabecalhoStr;
  FDadosStr = param.DadosStr;
  FTagGrupo = param.TagGrupo;
  FTagElemento = param.TagElemento;
  FDocElemento = param.DocElemento;
  FInfElemento = param.InfElemento;
  FxsdServico = geral.ConfigSchemas.ServicoCancelar;
  InicializarDadosMsg(param.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });

    if (!FTagGrupo.empty() && !kCancGrupoSemPrefixo.Contem(FProvedor)) FTagGrupo = FPrefixo3 + FTagGrupo;
    if (!FDocElemento.empty() && !kCancDocSemPrefixo.Contem(FProvedor)) FDocElemento = FPrefixo3 + FDocElemento;

    if (tem_notas) {
      const TNFSe& primeira = notas[0].NFSe();
      if (FNumeroNFSe.empty()) FNumeroNFSe = primeira.Numero;
      if (kCancCodigoDaNota.Contem(FProvedor)) FCodigoVerificacao = primeira.CodigoVerificacao;
    }

    if (kCancUriRef.Contem(FProvedor)) {
      FURI.clear();
      FURIRef = kCancUriRefXhtml;
    } else if (kCancSemUri.Contem(FProvedor)) {
      FURI.clear();
    } else if (kCancUriCancelamentoNF.Contem(FProvedor)) {
      FURI = "Cancelamento_NF" + FNumeroNFSe;
    } else if (kCancUriCanc.Contem(FProvedor)) {
      FURI = "CANC" + FNumeroNFSe;
    } else if (FProvedor == proSaatri) {
      FURI = "Cancelamento_" + geral.Emitente.CNPJ;
    } else if (kCancUriNumero.Contem(FProvedor)) {
      FURI = FNumeroNFSe;
    } else if (FProvedor == proCONAM) {
      FURI = "Sdt_cancelanfe";
    } else if (FProvedor == proABase) {
      // A number that is no integer stops the request with the conversion error.
      FURI = "2" + geral.Emitente.CNPJ + CancZerosCortado(std::to_string(rtl::StrToInt64(FNumeroNFSe)), 16);
    } else if (FProvedor == proCenti) {
      FURI = notas[0].NFSe().InfID.ID;
    } else if (FProvedor == proAdm) {
      FURI = FNumeroLote;
    } else {
      FURI = "Canc_" + geral.Emitente.CNPJ + geral.Emitente.InscMun + FNumeroNFSe;
    }

    DefinirTagIeTagF();
    GerarNotasCancelamento();
    CarregarDadosEmitente();

    TNFSeG& g = *FGerarDadosMsg;
    if (kCancAssinaturaSP.Contem(FProvedor)) g.AssinaturaCan = AssinaturaCancelamento(g.IM);

    if (FProvedor == proISSNet) {
      if (FPConfiguracoesNFSe->WebServices().AmbienteCodigo() == 2) g.CodMunicipio = 999;
    } else if (kCancMunicipioBetha.Contem(FProvedor)) {
      int64_t codigo = 0;
      if (!tem_notas)
        codigo = geral.CodigoMunicipio();
      else if (!rtl::TryStrToInt64(notas[0].NFSe().PrestadorServico.Endereco.CodigoMunicipio, codigo))
        codigo = 0;
      g.CodMunicipio = static_cast<int32_t>(codigo);
    } else if (FProvedor == proFiorilli) {
      g.CodMunicipio = notas[0].NFSe().Servico.MunicipioIncidencia;
    } else {
      g.CodMunicipio = geral.CodigoMunicipio();
    }

    g.NumeroNFSe = FNumeroNFSe;
    g.CodigoCanc = FCodigoCancelamento;
    g.MotivoCanc = FMotivoCancelamento;
    g.SerieNFSe = FSerieNFSe;
    g.NumeroRps = FNumeroRps;
    g.SerieRps = FSerieRps;
    g.ValorNota = rtl::Currency(FValorNFSe);
    if (tem_notas) {
      // The first note's own data replace what the caller passed.
      const TNFSe& primeira = notas[0].NFSe();
      g.SerieNFSe = primeira.SeriePrestacao;
      g.NumeroRps = primeira.IdentificacaoRps.Numero;
      g.SerieRps = primeira.IdentificacaoRps.Serie;
      g.ValorNota = primeira.ValoresNfse.ValorLiquidoNfse;
    }
    g.Transacao = notas.Transacao;
    g.Notas = FvNotas;
    g.NumeroLote = notas.NumeroLote.empty() ? FNumeroLote : notas.NumeroLote;
    if (FProvedor == proEgoverneISS) g.Transacao = SimNaoNFSeParaTexto(notas[0].NFSe().Producao) == "2";
    g.ChaveAcessoPrefeitura = geral.Emitente.WebChaveAcesso;
    g.CodVerificacaoRPS = FCodigoVerificacao;
    CopiarOpcoesGerador(g.Gerador.Opcoes);

    const std::string corpo = g.Gera_DadosMsgCancelarNFSe();
    if (FProvedor == proISSNet) {
      FPDadosMsg = CancInserirAntes(corpo, "><tc:InfPedido", FNameSpaceCan);
    } else if (FProvedor == proISSe || FProvedor == ProTecnos) {
      FPDadosMsg = CancInserirAntes(corpo, "><InfPedido", FNameSpaceCan);
    } else if (FProvedor == proSigep) {
      dfe::TGerador credenciais;
      credenciais.wGrupo(FPrefixo4 + "credenciais");
      credenciais.wCampo(tcStr, "", FPrefixo4 + "usuario", 1, 15, 1, g.UserWeb, "");
      credenciais.wCampo(tcStr, "", FPrefixo4 + "senha", 1, 5, 1, g.SenhaWeb, "");
      credenciais.wCampo(tcStr, "", FPrefixo4 + "chavePrivada", 1, 1, 1, g.ChaveAcessoPrefeitura, "");
      credenciais.wGrupo("/" + FPrefixo4 + "credenciais");
      FPDadosMsg = FTagI + credenciais.ArquivoFormatoXML + corpo + FTagF;
    } else if (FProvedor == proAEG) {
      FPDadosMsg = FTagI + corpo + FDadosSenha + FTagF;
    } else {
      FPDadosMsg = FTagI + corpo + FTagF;
    }
    // No cancellation for this provider: nothing to sign or send (the group tags alone are no
    // request).
    if (mensagens::kSemCancelarNFSe.Contem(FProvedor)) FPDadosMsg.clear();
    FIDLote = g.IdLote;
  }

  if (FProvedor == proNFSeBrasil) FPDadosMsg = FNumeroNFSe;

  DefinirDadosAssinatura(FTagGrupo);
  FPDadosMsg = notas.AssinarXML(FPDadosMsg, FDocElemento, FInfElemento, geral.ConfigAssinar.Cancelar, FxSignatureNode,
                                FxDSIGNSLote, FxIdSignature);

  if (kCancNameSpaceInterno.Contem(FProvedor)) {
    FPDadosMsg = FTagI + CancRemoverPrimeiro(FPDadosMsg, FNameSpaceCan) + FTagF;
  } else if (FProvedor == proBetha) {
    FPDadosMsg = "<" + FTagGrupo + FNameSpaceDad + ">" + FPDadosMsg + "</" + FTagGrupo + ">";
  }

  IncluirEncodingDados(param.IncluiEncodingDados);
  FDadosEnvelope = param.Envelope;

  switch (FProvedor) {
    case proTinus: {
      const int municipio = geral.CodigoMunicipio();
      if (municipio != 2403251 && municipio != 2607208) FPDadosMsg = CancTrocar(FPDadosMsg, "CancelarNfseEnvio", "Arg");
      if (homologacao) FPDadosMsg = CancTrocar(FPDadosMsg, "www.tinus.com.br", "www2.tinus.com.br");
      break;
    }
    case proVersaTecnologia:
      if (homologacao) FPDadosMsg = CancTrocar(FPDadosMsg, kCancVersaProducao, kCancVersaTeste);
      break;
    case proDSFSJC:
      FPDadosMsg = CancTrocar(FPDadosMsg, kCancNsAbrasf, kCancNsAbrasfUmaBarra);
      break;
    case proAdm:
      FDadosEnvelope = FPDadosMsg;
      break;
    default:
      break;
  }

  if ((FPDadosMsg.empty() || FDadosEnvelope.empty()) && !kCancSemEnvelope.Contem(FProvedor))
    DispararExcecao("A funcionalidade [Cancelar NFSe] não foi disponibilizada pelo provedor: " + geral.xProvedor());
}

bool TNFSeCancelarNFSe::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.Cancelar);

  FRetCancNFSe = std::make_unique<TretCancNFSe>();
  FRetCancNFSe->Leitor.Arquivo = FPRetWS;
  FRetCancNFSe->Provedor = FProvedor;
  FRetCancNFSe->VersaoXML = FVersaoXML;
  FRetCancNFSe->NumeroNFSe = FNumeroNFSe;
  for (int i = 0; i < FNotasFiscais->Count(); ++i) {
    const TNFSe& nota = (*FNotasFiscais)[i].NFSe();
    FRetCancNFSe->ChavesNFSe.push_back({nota.ChaveNFSe, nota.Numero});
  }
  FRetCancNFSe->LerXml();
  FFalhaLeitura = FRetCancNFSe->Falha;
  const TInfCanc& inf = FRetCancNFSe->InfCanc;
  // A confirmation of another note cancels nothing of this one: no time, no success. Infisc's
  // request carries a key for each note of the list and its reply confirms one of them: that note
  // is the one cancelled, the others of the request are not.
  FNumeroConfirmado = FNumeroNFSe;
  const std::string outra_nota = FRetCancNFSe->ConfirmacaoDeOutraNota(&FNumeroConfirmado);
  FDataHora = outra_nota.empty() ? inf.DataHora : 0;
  FPMsg.clear();
  FaMsg.clear();
  const std::string crlf = kCancCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(FPLayout);

  if (inf.MsgRetorno.Count() == 0) {
    FaMsg = "Método........ : " + metodo + crlf + "Numero da NFSe : " + FNumeroConfirmado + crlf + "Data Hora..... : " +
            (FDataHora == 0 ? std::string() : rtl::DateTimeToStr(FDataHora, rtl::BrazilianFormatSettings())) + crlf;
    if (FProvedor == proGiap) FPMsg = inf.MsgCanc;
  }
  for (int i = 0; i < inf.MsgRetorno.Count(); ++i) {
    const TMsgRetornoCancCollectionItem& m = *inf.MsgRetorno.GetItem(i);
    AcrescentarMsg(m.Codigo, m.Mensagem, m.Correcao);
    FaMsg += "Método..... : " + metodo + crlf + "Código Erro : " + m.Codigo + crlf + "Mensagem... : " + m.Mensagem +
             crlf + "Correção... : " + m.Correcao + crlf + "Provedor... : " + geral.xProvedor() + crlf;
  }

  FCancelada = outra_nota.empty() && (FDataHora > 0 || inf.Sucesso == "S" || rtl::SameText(inf.Sucesso, "TRUE"));
  if (!outra_nota.empty() && inf.MsgRetorno.Count() == 0) AcrescentarMsg("", outra_nota, "");
  return FCancelada;
}

// The request's files go under the note asked; the reply's under the note it confirmed (Infisc's
// may be another note of the request), never over a confirmation kept for the note asked.
std::string TNFSeCancelarNFSe::CarimboArquivo() {
  return foundation::NomeArquivoSeguro(FNumeroConfirmado.empty() ? FNumeroNFSe : FNumeroConfirmado);
}

void TNFSeCancelarNFSe::GravarResposta() {
  const std::filesystem::path anterior =
      std::filesystem::path(FPConfiguracoes->Arquivos().PathSalvar()) / (CarimboArquivo() + "-" + FPArqResp + ".xml");
  std::error_code erro;
  if (FCancelada || !std::filesystem::exists(anterior, erro)) TNFSeWebService::GravarResposta();
  if (!FCancelada || !FPConfiguracoesNFSe->Arquivos().Salvar) return;
  const std::string pasta = foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().GetPathNFSe(0, ""));
  // Named after the note the reply confirmed, which need not be the request's first.
  Componente().Gravar(CarimboArquivo() + "-" + FPArqResp + ".xml", FPRetWS, pasta);
}

}  // namespace orvo::nfse_legacy
