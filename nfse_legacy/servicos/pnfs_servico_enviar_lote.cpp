// nfse_legacy/servicos/pnfs_servico_enviar_lote.cpp — the batch send, the batch generation and the
// test send of the older NFS-e component.
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"

#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_conjunto_provedores.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

constexpr const char* kLoteCrLf = "\r\n";
constexpr const char* kLoteDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr size_t kLoteTamanhoMaximo = 512000;
constexpr const char* kLoteNsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
constexpr const char* kLoteNsAbrasf100 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kLoteNsTinus = "http://www.tinus.com.br";
constexpr const char* kLoteNsTinusTeste = "http://www2.tinus.com.br";
constexpr const char* kLoteNsXmlDSig = "http://www.w3.org/2000/09/xmldsig#";
// Cataguases' batch schema and the provider's test host that serves the same path.
constexpr const char* kLoteVersaProducao = "http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd";
constexpr const char* kLoteVersaTeste = "http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd";

// The providers whose element tag stays without the data prefix.
constexpr TConjuntoProvedores kLoteElementoSemPrefixo{proIssDSF, proBetha, proCTA, proSigIss, proSiat};
constexpr TConjuntoProvedores kLoteTesteElementoSemPrefixo{proIssDSF, proBetha, proCTA, proSiat};
// The credential block goes inside the message.
constexpr TConjuntoProvedores kLoteSenhaNaMensagem{proISSNet, proAEG};
// Keep their empty default namespaces after signing.
constexpr TConjuntoProvedores kLoteMantemXmlnsVazio{proSP, proNotaBlu};
// Take no XML declaration in the message.
constexpr TConjuntoProvedores kLoteSemDeclaracao{proSMARAPD, proGiap};
// Success read from the receipt's mark.
constexpr TConjuntoProvedores kLoteSucessoMarca{proSP, proNotaBlu};

std::string LoteTrocar(std::string texto, const std::string& de, const std::string& para) {
  if (de.empty()) return texto;
  size_t pos = 0;
  while ((pos = texto.find(de, pos)) != std::string::npos) {
    texto.replace(pos, de.size(), para);
    pos += para.size();
  }
  return texto;
}

// Characters of a UTF-8 text (code points).
size_t LoteCaracteres(const std::string& texto) {
  size_t n = 0;
  for (const char c : texto)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string LoteEscaparComoTexto(const std::string& xml) {
  std::string r;
  r.reserve(xml.size() + xml.size() / 8);
  for (const char c : xml) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string LoteDataHora(rtl::TDateTime data) {
  return data == 0 ? std::string() : rtl::DateTimeToStr(data, rtl::BrazilianFormatSettings());
}

// Whether a receipt's key names the RPS of a note: its number (leading zeros aside) and, where
// the key gives one, its series.
bool LoteChaveDoRps(const TChaveNFeRPS& chave, const TNFSe& nota) {
  const auto sem_zeros = [](const std::string& v) {
    const std::string t = rtl::Trim(v);
    const size_t p = t.find_first_not_of('0');
    return p == std::string::npos ? std::string(t.empty() ? "" : "0") : t.substr(p);
  };
  const std::string numero = sem_zeros(nota.IdentificacaoRps.Numero);
  if (numero.empty() || sem_zeros(chave.NumeroRPS) != numero) return false;
  return rtl::Trim(chave.SerieRPS).empty() || rtl::Trim(chave.SerieRPS) == rtl::Trim(nota.IdentificacaoRps.Serie);
}

}  // namespace

// ---- TNFSeEnviarLoteRPS ---------------------------------------------------------------------------

TFigurasDoLote FigurasDoLote(TNotasFiscais& ANotas, int AQuantidade) {
  TFigurasDoLote f;
  if (AQuantidade <= 0) return f;
  f.DataInicial = f.DataFinal = ANotas[0].NFSe().DataEmissao;
  for (int i = 0; i < AQuantidade; ++i) {
    const TNFSe& n = ANotas[i].NFSe();
    if (n.DataEmissao < f.DataInicial) f.DataInicial = n.DataEmissao;
    if (n.DataEmissao > f.DataFinal) f.DataFinal = n.DataEmissao;
    const TValores& v = n.Servico.Valores;
    f.Servicos += v.ValorServicos;
    f.Deducoes += v.ValorDeducoes;
    f.Iss += v.ValorIss;
    f.IssRetido += v.ValorIssRetido;
    f.Tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
    for (const rtl::Currency a : {v.AliquotaPis, v.AliquotaCofins, v.AliquotaCsll, v.AliquotaInss, v.AliquotaIr})
      if (a > rtl::Currency()) ++f.Aliquotas;
  }
  return f;
}

TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS(TOrvoNFSeDono* AOwner, TNotasFiscais& ANotasFiscais) : TNFSeWebService(AOwner) {
  FNotasFiscais = &ANotasFiscais;
}

TNFSeEnviarLoteRPS::~TNFSeEnviarLoteRPS() = default;

void TNFSeEnviarLoteRPS::Clear() {
  TNFSeWebService::Clear();
  FPStatus = stNFSeRecepcao;
  FPLayout = LayNfseRecepcaoLote;
  FPArqEnv = "env-lot";
  FPArqResp = "rec";
  FProtocolo.clear();
}

void TNFSeEnviarLoteRPS::DefinirServicoEAction() {
  FPServico = "EnviarLoteRPS";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Recepcionar;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnviarLoteRPS::DefinirURL() {
  FPLayout = LayNfseRecepcaoLote;
  TNFSeWebService::DefinirURL();
}

void TNFSeEnviarLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  MontarLote(geral.ConfigEnvelope.Recepcionar, geral.ConfigSchemas.ServicoEnviar, FqMaxRps, false);
}

void TNFSeEnviarLoteRPS::MontarLote(const TParamEnvelope& AParam, const std::string& AServico, int32_t AMaximo,
                                    bool Teste) {
  TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  const bool homologacao = FPConfiguracoesNFSe->WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao;
  TNotasFiscais& notas = *FNotasFiscais;
  const int quantidade = notas.Count();

  // A log handler may take an error as handled: the batch is not built then either.
  if (quantidade <= 0) {
    DispararExcecao("ERRO: Nenhum RPS adicionado ao Lote");
    return;
  }
  if (quantidade > AMaximo) {
    DispararExcecao("ERRO: Conjunto de RPS transmitidos (máximo de " + std::to_string(AMaximo) +
                    " RPS) excedido. Quantidade atual: " + std::to_string(quantidade));
    return;
  }

  FCabecalhoStr = AParam.CabecalhoStr;
  FDadosStr = AParam.DadosStr;
  FTagGrupo = AParam.TagGrupo;
  FTagElemento = AParam.TagElemento;
  FDocElemento = AParam.DocElemento;
  FInfElemento = AParam.InfElemento;
  FxsdServico = AServico;
  InicializarDadosMsg(AParam.IncluiEncodingCab);

  FGerarDadosMsg = std::make_unique<TNFSeG>();
  {
    rtl::ScopeExit liberar([this]() noexcept { FGerarDadosMsg.reset(); });

    if (!FTagGrupo.empty()) FTagGrupo = FPrefixo3 + FTagGrupo;
    const TConjuntoProvedores& sem_prefixo = Teste ? kLoteTesteElementoSemPrefixo : kLoteElementoSemPrefixo;
    if (!FTagElemento.empty() && !sem_prefixo.Contem(FProvedor)) FTagElemento = FPrefixo3 + FTagElemento;

    // Assessor Público's RPS names the batch it goes in ("LOTE"), which only the send knows: each
    // is written again with it.
    if (FProvedor == proAssessorPublico) {
      for (int i = 0; i < quantidade; ++i) {
        notas[i].NFSe().NumeroLote = FNumeroLote;
        notas[i].GerarXML();
      }
    }
    if (geral.ConfigAssinar.RPS) AssinarRpsNoContextoDaMensagem(notas, quantidade);
    for (int i = 0; i < quantidade; ++i) {
      if (geral.ConfigAssinar.RPS)
        IncluirRpsAssinado(notas[i].XMLAssinado());
      else
        IncluirRpsNaoAssinado(notas[i].XMLOriginal());
    }
    DefinirTagIeTagF();

    const TNFSe& primeira = notas[0].NFSe();
    const TFigurasDoLote f = FigurasDoLote(notas, quantidade);
    const rtl::TDateTime data_inicial = f.DataInicial, data_final = f.DataFinal;
    const rtl::Currency servicos = f.Servicos, deducoes = f.Deducoes, iss = f.Iss, iss_retido = f.IssRetido,
                        tributos = f.Tributos;
    const int aliquotas = f.Aliquotas;

    CarregarDadosEmitente();
    TNFSeG& g = *FGerarDadosMsg;
    g.NumeroLote = FNumeroLote;
    g.QtdeNotas = quantidade;
    g.Notas = FvNotas;
    g.Transacao = notas.Transacao;
    g.DataInicial = data_inicial;
    g.DataFinal = data_final;
    g.ValorTotalServicos = servicos;
    g.ValorTotalDeducoes = deducoes;
    g.NumeroRps = primeira.IdentificacaoRps.Numero;
    g.SerieRps = primeira.IdentificacaoRps.Serie;
    g.OptanteSimples = primeira.OptanteSimplesNacional;
    g.ChaveAcessoPrefeitura = FProvedor == proCTA ? geral.Emitente.WebChaveAcesso : primeira.Prestador.ChaveAcesso;
    if (FProvedor == proCONAM) {
      if (!Teste) g.AliquotaSN = primeira.Servico.Valores.AliquotaSN;
      g.AliquotaIss = primeira.Servico.Valores.Aliquota;
      g.TipoTributacao = "4";
      g.QtdTributos = aliquotas;
      g.ValorNota = servicos;
      g.ValorIss = iss;
      g.ValorIssRetido = iss_retido;
      g.ValorTotalDeducoes = deducoes;
      g.ValorTotalTributos = tributos;
      g.ExigibilidadeISS = primeira.Servico.ExigibilidadeISS;
      g.DataOptanteSimples = primeira.DataOptanteSimplesNacional;
    }

    CopiarOpcoesGerador(g.Gerador.Opcoes);
    const std::string corpo = g.Gera_DadosMsgEnviarLote();
    if (Teste) {
      FPDadosMsg = FTagI + corpo + FTagF;
    } else if (kLoteSenhaNaMensagem.Contem(FProvedor)) {
      FPDadosMsg = FTagI + corpo + FDadosSenha + FTagF;
    } else if (FProvedor == proEL) {
      // EL takes the batch as escaped text, after the issuer and the session of the caller.
      FPDadosMsg = FTagI + "<identificacaoPrestador>" + geral.Emitente.CNPJ + "</identificacaoPrestador>" +
                   "<hashIdentificador>" + FHashIdent + "</hashIdentificador>" + "<arquivo>" +
                   LoteEscaparComoTexto(LoteTrocar(corpo, kLoteDeclaracaoUtf8, "")) + "</arquivo>" + FTagF;
    } else {
      FPDadosMsg = FTagI + corpo + FTagF;
    }
    FIDLote = g.IdLote;
  }

  FDadosEnvelope = AParam.Envelope;
  if (!Teste) {
    if (FProvedor == proThema && quantidade < 4) {
      FDadosEnvelope = LoteTrocar(FDadosEnvelope, "recepcionarLoteRps", "recepcionarLoteRpsLimitado");
      FPSoapAction = LoteTrocar(FPSoapAction, "recepcionarLoteRps", "recepcionarLoteRpsLimitado");
    }
    if (FProvedor == proAdm) FDadosEnvelope = FPDadosMsg;
  }

  if (!FPDadosMsg.empty() && !FDadosEnvelope.empty()) {
    DefinirDadosAssinatura(FTagGrupo);
    FPDadosMsg = notas.AssinarLote(FPDadosMsg, FTagGrupo, FTagElemento, geral.ConfigAssinar.Lote, FxSignatureNode,
                                   FxDSIGNSLote, FxIdSignature);
    if (!Teste) {
      if (!kLoteMantemXmlnsVazio.Contem(FProvedor)) FPDadosMsg = LoteTrocar(FPDadosMsg, " xmlns=\"\"", "");
      if (kLoteSemDeclaracao.Contem(FProvedor)) {
        for (size_t a; (a = FPDadosMsg.find("<?xml")) != std::string::npos;) {
          const size_t b = FPDadosMsg.find("?>", a);
          FPDadosMsg.erase(a, b == std::string::npos ? std::string::npos : b + 2 - a);
        }
      }
    }
    if (geral.ConfigSchemas.Validar)
      notas.ValidarLote(FPDadosMsg, foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().PathSchemas()) +
                                        geral.ConfigSchemas.ServicoEnviar);
  } else if (Teste || FProvedor != proIPM) {
    DispararExcecao("A funcionalidade [Enviar Lote] não foi disponibilizada pelo provedor: " + geral.xProvedor());
  }

  IncluirEncodingDados(geral.ConfigEnvelope.Recepcionar.IncluiEncodingDados);

  if (!Teste) {
    const int municipio = geral.CodigoMunicipio();
    const std::string abrasf = std::string("\"") + kLoteNsAbrasf + "\"";
    switch (FProvedor) {
      case proPronim:
        FPDadosMsg = LoteTrocar(FPDadosMsg, std::string(" xmlns=\"") + kLoteNsAbrasf100 + "\"", "");
        break;
      case proTinus:
        if (municipio != 2403251 && municipio != 2607208)
          FPDadosMsg = LoteTrocar(FPDadosMsg, "EnviarLoteRpsEnvio", "Arg");
        if (municipio == 2407104) {
          FPDadosMsg = LoteTrocar(FPDadosMsg, std::string(" xmlns=\"") + kLoteNsTinus + "\"", "");
        } else if (municipio == 2607208) {
          FPDadosMsg = LoteTrocar(FPDadosMsg, std::string("\"") + kLoteNsTinus + "\"", abrasf);
          FPDadosMsg = LoteTrocar(FPDadosMsg, std::string("\"") + kLoteNsTinusTeste + "\"", abrasf);
          FDadosEnvelope = LoteTrocar(FDadosEnvelope, std::string(" xmlns:xd=\"") + kLoteNsXmlDSig + "\"", "");
        } else if (homologacao) {
          FPDadosMsg = LoteTrocar(FPDadosMsg, "www.tinus.com.br", "www2.tinus.com.br");
        }
        break;
      case proVersaTecnologia:
        if (homologacao) FPDadosMsg = LoteTrocar(FPDadosMsg, kLoteVersaProducao, kLoteVersaTeste);
        break;
      case proDSFSJC:
        FPDadosMsg = LoteTrocar(FPDadosMsg, kLoteNsAbrasf, "http:/www.abrasf.org.br/nfse.xsd");
        break;
      default:
        break;
    }
  }

  const size_t tamanho = LoteCaracteres(FPDadosMsg);
  if (tamanho > kLoteTamanhoMaximo)
    DispararExcecao("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                    " Kbytes");
}

bool TNFSeEnviarLoteRPS::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.Recepcionar);

  FRetEnvLote = std::make_unique<TretEnvLote>();
  FRetEnvLote->Leitor.Arquivo = FPRetWS;
  FRetEnvLote->Provedor = FProvedor;
  LerReciboLote(*FRetEnvLote);
  const TInfRec& rec = FRetEnvLote->InfRec;
  FPMsg.clear();
  FaMsg.clear();
  const std::string crlf = kLoteCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(FPLayout);

  if (!TomarRecibo(rec, FNumeroLote, metodo)) return false;

  // Governa answers each RPS accepted with its note's number and code: a note takes the key that
  // names its RPS and carries a number, never the key at its position, which may be another RPS's;
  // the send succeeded only when a note of the list got its number.
  bool governa_emitida = false;
  if (FProvedor == proGoverna && FDataRecebimento > 0) {
    TNotasFiscais& notas = *FNotasFiscais;
    const TChaveNFeRPSCollection& chaves = rec.ListaChaveNFeRPS;
    for (int i = 0; i < notas.Count(); ++i) {
      TNFSe& n = notas[i].NFSe();
      const std::string rps = rtl::Trim(n.IdentificacaoRps.Numero);
      for (int k = 0; k < chaves.Count(); ++k) {
        const TChaveNFeRPS& chave = chaves.GetItem(k)->ChaveNFeRPS;
        if (rps.empty() || rtl::Trim(chave.NumeroRPS) != rps || rtl::Trim(chave.Numero).empty()) continue;
        n.Protocolo = FProtocolo;
        n.dhRecebimento = FDataRecebimento;
        n.Numero = chave.Numero;
        n.CodigoVerificacao = chave.CodigoVerificacao;
        // The reply names the note by its RPS alone: the note kept is the RPS sent with what the
        // city gave it, in the shape of Governa's note.
        GuardarNFSeRetornada(notas[i], n, GerarRetornoNFSe(MontarXmlNFSeGoverna(n)));
        governa_emitida = true;
        break;
      }
    }
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + rec.NumeroLote + crlf +
            "Recebimento... : " + LoteDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + FProtocolo + crlf +
            "Provedor...... : " + geral.xProvedor() + crlf;
  }

  // Giap answers each note it issued with the RPS it came from: a note takes the key that names
  // its RPS and carries a note number, never a key at its position, which may be another RPS's.
  bool giap_emitida = false;
  if (FProvedor == proGiap && FDataRecebimento > 0) {
    TNotasFiscais& notas = *FNotasFiscais;
    const TChaveNFeRPSCollection& chaves = rec.ListaChaveNFeRPS;
    for (int i = 0; i < notas.Count(); ++i) {
      NotaFiscal& nota = notas[i];
      TNFSe& n = nota.NFSe();
      const std::string rps = rtl::Trim(n.IdentificacaoRps.Numero);
      for (int k = 0; k < chaves.Count(); ++k) {
        const TChaveNFeRPS& chave = chaves.GetItem(k)->ChaveNFeRPS;
        if (rps.empty() || rtl::Trim(chave.NumeroRPS) != rps || rtl::Trim(chave.Numero).empty()) continue;
        n.dhRecebimento = FDataRecebimento;
        n.Numero = chave.Numero;
        n.CodigoVerificacao = chave.CodigoVerificacao;
        n.Link = chave.Link;
        nota.GerarXML();
        nota.GravarXML();
        // The RPS written again with what the city gave it is the issued note: filed as the NFS-e.
        GuardarNFSeRetornada(nota, n, GerarRetornoNFSe(foundation::TirarPrologoXml(nota.XMLOriginal())));
        giap_emitida = true;
        break;
      }
    }
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + rec.NumeroLote + crlf +
            "Recebimento... : " + LoteDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + crlf +
            "Provedor...... : " + geral.xProvedor() + crlf;
  } else if (FProvedor != proGoverna &&
             (!FProtocolo.empty() ||
              (FDataRecebimento > 0 && (FProvedor == proIPM || kLoteSucessoMarca.Contem(FProvedor))))) {
    // A receipt time without the protocol reaches no note (but on the layouts that tell the
    // batch's acceptance otherwise: IPM's note, São Paulo's success mark).
    TNotasFiscais& notas = *FNotasFiscais;
    const TChaveNFeRPSCollection& chaves = rec.ListaChaveNFeRPS;
    for (int i = 0; i < notas.Count(); ++i) {
      NotaFiscal& nota = notas[i];
      TNFSe& n = nota.NFSe();
      n.Protocolo = FProtocolo;
      n.dhRecebimento = FDataRecebimento;
      const TChaveNFeRPS* achada = i < chaves.Count() ? &chaves.GetItem(i)->ChaveNFeRPS : nullptr;
      // São Paulo's layout names the RPS each key came from: a note takes the key naming its RPS,
      // never one at its position naming another RPS; none naming it leaves the note as it was.
      if ((FProvedor == proSP || FProvedor == proNotaBlu) &&
          (achada == nullptr || (!rtl::Trim(achada->NumeroRPS).empty() && !LoteChaveDoRps(*achada, n)))) {
        achada = nullptr;
        for (int k = 0; k < chaves.Count() && achada == nullptr; ++k)
          if (LoteChaveDoRps(chaves.GetItem(k)->ChaveNFeRPS, n)) achada = &chaves.GetItem(k)->ChaveNFeRPS;
      }
      // A key list shorter than the batch leaves the notes past its end as they were.
      if (achada == nullptr) continue;
      const TChaveNFeRPS& chave = *achada;
      switch (FProvedor) {
        case proCTA:
        case proSP:
        case proNotaBlu:
          n.Numero = chave.Numero;
          n.CodigoVerificacao = chave.CodigoVerificacao;
          n.NumeroLote = rec.NumeroLote;
          break;
        case proIPM:
          n.Numero = chave.Numero;
          n.CodigoVerificacao = chave.CodigoVerificacao;
          n.Link = chave.Link;
          break;
        default:
          break;
      }
    }
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + rec.NumeroLote + crlf +
            "Recebimento... : " + LoteDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + FProtocolo + crlf +
            "Provedor...... : " + geral.xProvedor() + crlf;
  }

  bool resultado;
  if (kLoteSucessoMarca.Contem(FProvedor))
    resultado = rtl::SameText(rec.Sucesso, "true");
  else if (FProvedor == proGiap)
    resultado = giap_emitida;
  else if (FProvedor == proGoverna)
    resultado = governa_emitida;
  else if (FProvedor == proIPM)
    resultado = !rec.Protocolo.empty() || rec.DataRecebimento > 0;  // IPM answers the note, not a batch
  else
    resultado = !rec.Protocolo.empty();

  // A receipt time without the protocol: the batch cannot be asked for, nor told from a refusal
  // that named nothing. The city's own messages, when it gave any, are the failure.
  const int mensagens = AcrescentarMensagensDoRecibo(rec, metodo);
  if (!resultado && mensagens == 0 && rec.DataRecebimento > 0 && rec.Protocolo.empty() && FProvedor != proGiap &&
      FProvedor != proGoverna && !kLoteSucessoMarca.Contem(FProvedor))
    AcrescentarMsg("", "A resposta ao lote " + rtl::Trim(FNumeroLote) +
                           " não traz o protocolo do recebimento: o envio não foi confirmado",
                   "");
  if (mensagens > 0 && FProvedor == proDBSeller) resultado = false;
  return resultado;
}

// ---- TNFSeGerarLoteRPS --------------------------------------------------------------------------

void TNFSeGerarLoteRPS::Clear() {
  TNFSeEnviarLoteRPS::Clear();
  FPArqEnv = "lot-rps";
  FPArqResp.clear();
}

bool TNFSeGerarLoteRPS::Executar() {
  // The component goes back to idle however the run ends.
  rtl::ScopeExit encerrar([this]() noexcept {
    try {
      EncerrarServico();
    } catch (...) {
    }
  });
  PrepararServico();
  DefinirDadosMsg();
  MontarEnvelopeSoap();
  GravarEnvio();
  TratarResposta();
  return true;
}

void TNFSeGerarLoteRPS::DefinirDadosMsg() {
  TNFSeEnviarLoteRPS::DefinirDadosMsg();
  // After signing: the signature covers the batch element, which keeps its name.
  if (FSincrono) FPDadosMsg = LoteTrocar(FPDadosMsg, "EnviarLoteRpsEnvio", "EnviarLoteRpsSincronoEnvio");
}

bool TNFSeGerarLoteRPS::TratarResposta() {
  FPMsg.clear();
  FaMsg.clear();
  if (FNotasFiscais->Count() > 0)
    (*FNotasFiscais)[0].NomeArq = foundation::PastaComBarra(FPConfiguracoesNFSe->Arquivos().PathSalvar()) +
                                  FNumeroLote + "-lot-rps.xml";
  return true;
}

// ---- TNFSeTesteEnvioLoteRPS -------------------------------------------------------------------

void TNFSeTesteEnvioLoteRPS::DefinirServicoEAction() {
  FPServico = "TesteEnvioLoteRPS";
  FPSoapAction = FPConfiguracoesNFSe->Geral().ConfigSoapAction.Teste;
  TNFSeWebService::DefinirServicoEAction();
}

void TNFSeTesteEnvioLoteRPS::DefinirDadosMsg() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  MontarLote(geral.ConfigEnvelope.Teste, geral.ConfigSchemas.ServicoTeste, 50, true);
}

bool TNFSeTesteEnvioLoteRPS::TratarResposta() {
  const TGeralConfNFSe& geral = FPConfiguracoesNFSe->Geral();
  FPRetWS = ExtrairRetorno(geral.ConfigGrupoMsgRet.GrupoMsg, geral.ConfigGrupoMsgRet.Recepcionar);
  FRetEnvLote = std::make_unique<TretEnvLote>();
  FRetEnvLote->Leitor.Arquivo = FPRetWS;
  FRetEnvLote->Provedor = FProvedor;
  LerReciboLote(*FRetEnvLote);
  const TInfRec& rec = FRetEnvLote->InfRec;
  FPMsg.clear();
  FaMsg.clear();
  const std::string crlf = kLoteCrLf;
  const std::string metodo = LayOutNFSeParaDescricao(FPLayout);
  if (!TomarRecibo(rec, FNumeroLote, metodo)) return false;
  if (!FProtocolo.empty())
    FaMsg = "Método........ : " + metodo + crlf + "Numero do Lote : " + rec.NumeroLote + crlf + "Recebimento... : " +
            LoteDataHora(FDataRecebimento) + crlf + "Protocolo..... : " + FProtocolo + crlf +
            "Provedor...... : " + geral.xProvedor() + crlf;
  AcrescentarMensagensDoRecibo(rec, metodo);
  return rtl::SameText(rec.Sucesso, "true");
}

}  // namespace orvo::nfse_legacy
