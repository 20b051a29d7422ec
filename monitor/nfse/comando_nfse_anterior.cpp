// monitor/nfse/comando_nfse_anterior.cpp — the NFSE commands on the older NFS-e component.
#include "monitor/nfse/comando_nfse_anterior.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "dfe/dfe_pastas_sem_criar.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfse/comando_nfse.h"
#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/ini_nfse_anterior.h"
#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/danfse/pnfs_danfse_class.h"
#include "nfse_legacy/mensagens/pnfs_nfse_g.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "nfse_legacy/servicos/pnfs_servico_consultas_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_lote.h"
#include "nfse_legacy/servicos/pnfs_servico_enviar_sincrono.h"
#include "nfse_legacy/servicos/pnfs_web_services.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace pnfs = orvo::nfse_legacy;

std::string AparadoAnterior(const std::string& texto) { return orvo::rtl::Trim(texto); }

constexpr const char* kServicoNaoConcluidoAnterior = "O serviço da prefeitura não foi concluído";

// The failure block, the reason never empty.
std::string FalhaAnterior(const std::string& lote, const std::string& protocolo, const std::string& codigo,
                          const std::exception& e) {
  const std::string mensagem = AparadoAnterior(e.what());
  return BlocoRespostaNFSe({{"Sucesso", "0"},
                            {"Lote", lote},
                            {"Protocolo", protocolo},
                            {"Codigo", codigo},
                            {"Mensagem", mensagem.empty() ? std::string(kServicoNaoConcluidoAnterior) : mensagem}});
}

// The code of a failure after the component exchanged with the city: the city's own code of the
// exchange that failed where its reply gave one, else `outro`.
std::string CodigoDaFalhaAnterior(pnfs::TOrvoNFSe& nfse, const std::string& outro) {
  const std::string codigo = AparadoAnterior(nfse.WebServices().CodigoDaFalha());
  return codigo.empty() ? outro : codigo;
}

// The batch situation the last situation query read ("4": processed with success).
std::string SituacaoDoLoteAnterior(const pnfs::TNFSeConsultarSituacaoLoteRPS& consulta) {
  return consulta.RetSitLote() != nullptr ? consulta.RetSitLote()->InfSit.Situacao : std::string();
}

// The batch number of the situation query: the one it was asked with, else the one its reply
// named (the queries after an asynchronous send ask by the protocol alone).
std::string LoteDaSituacaoAnterior(const pnfs::TNFSeConsultarSituacaoLoteRPS& consulta) {
  if (!consulta.NumeroLote().empty() || consulta.RetSitLote() == nullptr) return consulta.NumeroLote();
  return consulta.RetSitLote()->InfSit.NumeroLote;
}

// A service that ended without the city's note but without raising either (its failure taken as
// handled by a log handler) is no success: its message is the failure.
void ExigirResultadoAnterior(bool resultado, const std::string& mensagem) {
  if (!resultado)
    throw orvo::foundation::EOrvoException(mensagem.empty() ? std::string(kServicoNaoConcluidoAnterior) : mensagem);
}

bool InfiscAnterior(pnfs::TOrvoNFSe& nfse) {
  const pnfs::TnfseProvedor p = nfse.Configuracoes().Geral().Provedor();
  return p == pnfs::proInfisc || p == pnfs::proInfiscv11;
}

// The note the answer names: the first of the list (the list's index error when there is none),
// and only once the city has returned its NFS-e (its number): an RPS without it was not issued.
// Infisc's note is numbered by the issuer, so its number tells nothing: it is issued only once the
// city's situation named its access key as accepted (the note then kept as the NFS-e).
pnfs::NotaFiscal& PrimeiraNotaEmitidaAnterior(pnfs::TOrvoNFSe& nfse) {
  pnfs::NotaFiscal& nota = nfse.NotasFiscais().Items(0);
  if (AparadoAnterior(nota.NFSe().Numero).empty())
    throw orvo::foundation::EOrvoException("A prefeitura não devolveu a NFS-e do RPS " +
                                           nota.NFSe().IdentificacaoRps.Numero + ": nenhuma nota foi emitida");
  if (InfiscAnterior(nfse) && nota.XMLNFSe.empty())
    throw orvo::foundation::EOrvoException("A prefeitura não confirmou a NFS-e " + nota.NFSe().Numero + " (chave " +
                                           AparadoAnterior(nota.NFSe().ChaveNFSe) +
                                           "): nenhuma nota foi emitida");
  return nota;
}

// The printing after a success, once the answer is made: only with the preview setting, and only
// of the notes the city issued (their number). Each note prints as the file saved of it, the RPS
// sent completed by the city's reply, through the printing of NFSE.Imprimir (the same checks,
// completion, caption and PDF name); a note the settings saved no file of prints as the command
// holds it. "Normal" shows the window while the notes print on paper, any other type writes each
// note's PDF. A printing that fails answers its failure in place of the success.
void ImprimirAposEnvioAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  pnfs::TOrvoNFSe& nfse = ComponenteNFSeAntigo(monitor);
  pnfs::TOrvoNFSeDANFSeClass* danfse = nfse.DANFSE();
  if (danfse != nullptr) danfse->MostraPreview = false;
  if (!monitor.Controles.cbxMostrarPreview || !RespostaDeNotaEmitidaNFSe(cmd.Resposta())) return;
  std::vector<std::string> salvas;
  bool todas_salvas = nfse.NotasFiscais().Count() > 0;
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    const pnfs::NotaFiscal& nota = nfse.NotasFiscais()[i];
    if (AparadoAnterior(nota.NFSe().Numero).empty()) continue;
    std::error_code erro;
    if (nota.NomeArq.empty() || !std::filesystem::is_regular_file(nota.NomeArq, erro)) {
      todas_salvas = false;
      break;
    }
    salvas.push_back(nota.NomeArq);
  }
  const bool papel = monitor.Controles.rgModeloDanfe == 0;
  try {
    if (papel) monitor.Restaurar1Click();
    const orvo::rtl::ScopeExit ocultar([&]() noexcept {
      if (papel) monitor.Ocultar1Click();
    });
    if (!todas_salvas) {
      if (danfse != nullptr) danfse->MostraPreview = true;
      papel ? nfse.NotasFiscais().Imprimir() : nfse.NotasFiscais().ImprimirPDF();
      return;
    }
    // Each file loads into the component's list in its turn: the names are taken first.
    for (const std::string& arquivo : salvas) ImprimirNFSeAntigaSalva(monitor, arquivo, papel);
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior("", "", "", e));
  }
}

// A batch the city has not processed yet: the caller gets "OK: " (never an empty answer, which it
// could not tell from a lost one) and the log keeps the protocol, so the batch can be queried
// later.
void LoteNaoProcessadoAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, const std::string& situacao,
                               const std::string& protocolo) {
  monitor.RegistrarAviso("NFS-e: lote não processado (situação " + situacao + "), protocolo " + protocolo);
  cmd.SetResposta("OK: ");
}

// Whether the synchronous send goes by the provider's generation service: a layout without a
// synchronous batch, or a provider file offering none, whose provider file offers the generation of
// one NFS-e (Agili 1.00, whose batch takes two RPS at least, so the one RPS of the command can only
// go alone; e-Governe, whose one note goes by its emission, its file having no synchronous batch).
bool GeraRpsSozinhoAnterior(pnfs::TOrvoNFSe& nfse) {
  const pnfs::TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
  return (pnfs::mensagens::kSemEnviarSincrono.Contem(geral.Provedor()) ||
          geral.ConfigEnvelope.RecSincrono.Envelope.empty()) &&
         !pnfs::mensagens::kSemGerarNFSe.Contem(geral.Provedor()) && !geral.ConfigEnvelope.Gerar.Envelope.empty();
}

void CriarEnviarSincronoAnterior(TOrvoNFeCTeCmd& cmd, pnfs::TOrvoNFSe& nfse) {
  int32_t lote = 0;
  try {
    lote = orvo::foundation::InteiroDoParametro(cmd.Params(1), "2 (lote)");
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior("", "", "", e));
    return;
  }
  // No batch number: the day's serial number (whole days since 30/12/1899).
  if (lote == 0) lote = static_cast<int32_t>(orvo::rtl::DateOf(orvo::rtl::Now()));
  try {
    std::string lote_respondido, protocolo;
    if (GeraRpsSozinhoAnterior(nfse)) {
      // The RPS sent alone to be generated: the city answers with its NFS-e and no protocol (there
      // is no batch to query later).
      const pnfs::TNFSeGerarNFSe& geracao = nfse.WebServices().GerarNFSe();
      int32_t rps = 0;
      if (!orvo::rtl::TryStrToInt(AparadoAnterior(nfse.NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero), rps))
        rps = 0;
      ExigirResultadoAnterior(nfse.Gerar(rps, lote, false), geracao.Msg());
      lote_respondido = geracao.NumeroLote();
    } else {
      const pnfs::TNFSeEnviarSincrono& envio = nfse.WebServices().EnviarSincrono();
      ExigirResultadoAnterior(nfse.EnviarSincrono(lote, false), envio.Msg());
      lote_respondido = envio.NumeroLote();
      protocolo = envio.Protocolo();
    }
    const pnfs::NotaFiscal& nota = PrimeiraNotaEmitidaAnterior(nfse);
    cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                       {"Lote", lote_respondido},
                                       {"Protocolo", protocolo},
                                       {"Numero", AparadoAnterior(nota.NFSe().Numero)},
                                       {"Chave", AparadoAnterior(nota.NFSe().ChaveNFSe)},
                                       {"Arquivo", AparadoAnterior(NomeArquivoRelativoNFSe(nota.NomeArq))}}));
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior("", "", CodigoDaFalhaAnterior(nfse, ""), e));
  }
}

// Whether the provider offers the batch-situation query: the ABRASF 2.0x models (WebISS 2.02,
// Betha 2.02, Fiorilli...) have none, their batch query carrying the situation instead.
bool TemConsultaDeSituacaoAnterior(pnfs::TOrvoNFSe& nfse) {
  const pnfs::TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
  return !geral.ConfigEnvelope.ConsSit.Envelope.empty() && !pnfs::mensagens::kSemConsSitLote.Contem(geral.Provedor());
}

// The batch an answer names: the one the situation query named where the provider has that query
// (the queries after an asynchronous send ask by the protocol alone), else the batch given. The
// situation query of a provider without it is never asked, so what it holds is the batch of an
// earlier command's send, never this one's.
std::string LoteRespondidoAnterior(pnfs::TOrvoNFSe& nfse, const std::string& lote) {
  if (!TemConsultaDeSituacaoAnterior(nfse)) return lote;
  const std::string lote_da_situacao = LoteDaSituacaoAnterior(nfse.WebServices().ConsSitLoteRPS());
  return lote_da_situacao.empty() ? lote : lote_da_situacao;
}

// The success block of a processed batch, the batch as its situation query named it (the batch
// given where the provider has no situation query).
void ResponderLoteProcessadoAnterior(TOrvoNFeCTeCmd& cmd, pnfs::TOrvoNFSe& nfse, const std::string& protocolo,
                                     const std::string& lote) {
  const pnfs::NotaFiscal& nota = PrimeiraNotaEmitidaAnterior(nfse);
  const std::string arquivo = AparadoAnterior(NomeArquivoRelativoNFSe(nota.NomeArq));
  cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                     {"Lote", LoteRespondidoAnterior(nfse, lote)},
                                     {"Protocolo", protocolo},
                                     {"Numero", nota.NFSe().Numero},
                                     {"Chave", arquivo},
                                     {"Arquivo", arquivo}}));
}


// Whether the batch situation says the city processed the batch, with or without errors: "3" and
// "4" in the ABRASF numbering and in Equiplano's; CONAM numbers its batches "3" (errors), "4"
// (warnings) and "5" (processed), so its processed batch is never taken for one still waiting.
bool LoteProcessadoAnterior(pnfs::TOrvoNFSe& nfse, const std::string& situacao) {
  if (situacao == "3" || situacao == "4") return true;
  return situacao == "5" && nfse.Configuracoes().Geral().Provedor() == pnfs::proCONAM;
}

// The batch of that protocol (and number) asked after: by its situation first where the provider
// has that query, else by the batch query alone, which tells the situation with the notes. A batch
// not processed yet answers "OK: " (its protocol in the log); a processed one the success block; one
// processed with errors ("3") the failure with the errors its batch query brings, never "OK: ", which
// would leave it waiting for a note the city will not issue.
void ResponderConsultaDoLoteAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, pnfs::TOrvoNFSe& nfse,
                                     const std::string& protocolo, const std::string& lote) {
  const pnfs::TNFSeConsultarSituacaoLoteRPS& situacao = nfse.WebServices().ConsSitLoteRPS();
  if (TemConsultaDeSituacaoAnterior(nfse)) {
    ExigirResultadoAnterior(nfse.ConsultarSituacao(protocolo, lote), situacao.Msg());
    if (const std::string s = SituacaoDoLoteAnterior(situacao); !LoteProcessadoAnterior(nfse, s)) {
      LoteNaoProcessadoAnterior(cmd, monitor, SituacaoDoLoteAnterior(situacao), protocolo);
      return;
    }
    // Infisc has no query of a batch's notes: the situation that names each note's key is the
    // answer of the send; asked alone, the batch's notes cannot be had from the city.
    if (InfiscAnterior(nfse)) {
      if (nfse.NotasFiscais().Count() == 0)
        throw orvo::foundation::EOrvoException(
            "O leiaute Infisc não tem consulta das notas de um lote: o lote do protocolo " + protocolo +
            " foi processado; cada NFS-e emitida é a enviada, guardada pelo NFSE.CriarEnviar que enviou o lote");
    } else {
      ExigirResultadoAnterior(nfse.ConsultarLoteRps(lote, protocolo), nfse.WebServices().ConsLote().Msg());
    }
    ResponderLoteProcessadoAnterior(cmd, nfse, protocolo, lote);
    return;
  }
  const pnfs::TNFSeConsultarLoteRPS& consulta = nfse.WebServices().ConsLote();
  const bool resultado = nfse.ConsultarLoteRps(lote, protocolo);
  // "1" received, "2" not processed: the batch is still waiting.
  if (const std::string s = AparadoAnterior(consulta.Situacao()); s == "1" || s == "2") {
    LoteNaoProcessadoAnterior(cmd, monitor, s, protocolo);
    return;
  }
  ExigirResultadoAnterior(resultado, consulta.Msg());
  ResponderLoteProcessadoAnterior(cmd, nfse, protocolo, lote);
}

void CriarEnviarAssincronoAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, pnfs::TOrvoNFSe& nfse) {
  const pnfs::TNFSeEnviarLoteRPS& envio = nfse.WebServices().EnviarLoteRPS();
  try {
    // The send alone: the situation and batch queries are this command's own next steps. Left to
    // the send, they would wait for the batch first and fail the whole command, its protocol
    // taken, when the city had not processed it yet.
    bool& consultar_apos_envio = nfse.Configuracoes().Geral().ConsultaLoteAposEnvio;
    const bool antes = consultar_apos_envio;
    consultar_apos_envio = false;
    const orvo::rtl::ScopeExit restaurar([&]() noexcept { consultar_apos_envio = antes; });
    ExigirResultadoAnterior(nfse.Enviar(cmd.Params(1), false), envio.Msg());
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior("", AparadoAnterior(envio.Protocolo()), CodigoDaFalhaAnterior(nfse, "999"), e));
    return;
  }
  // DSF has no homologation server: in homologation its batch went to the validation service,
  // which checks it and issues nothing. That is no note: the answer says so, with no query of a
  // batch the city never numbered.
  const pnfs::TConfiguracoesNFSe& conf = nfse.Configuracoes();
  if ((conf.Geral().Provedor() == pnfs::proIssDSF || conf.Geral().Provedor() == pnfs::proCTA) &&
      conf.WebServices().Ambiente == dfe::TOrvoTipoAmbiente::taHomologacao) {
    cmd.SetResposta(FalhaAnterior(
        AparadoAnterior(cmd.Params(1)), "", "",
        std::runtime_error("Lote validado pelo servico de teste da DSF (testeEnviar), que nao emite NFS-e: em "
                           "homologacao so o envio sincrono (MetodoEnvio=0) emite a nota")));
    return;
  }
  // Giap and Governa have no batch to query: their send answers each note issued (number and
  // verification code, Giap's link) by the RPS it came from, so the answer is the send's own, with
  // no protocol (Governa's reply has none either).
  if (conf.Geral().Provedor() == pnfs::proGiap || conf.Geral().Provedor() == pnfs::proGoverna) {
    try {
      ResponderLoteProcessadoAnterior(cmd, nfse, "", AparadoAnterior(envio.NumeroLote()));
    } catch (const std::exception& e) {
      cmd.SetResposta(FalhaAnterior(AparadoAnterior(envio.NumeroLote()), "", CodigoDaFalhaAnterior(nfse, "999"), e));
    }
    return;
  }
  const std::string protocolo = AparadoAnterior(envio.Protocolo());
  // Both queries name the batch as the send left it: a layout whose queries ask by the batch number
  // (Equiplano's) finds it by that, one asking by the protocol alone writes no number.
  const std::string lote = AparadoAnterior(envio.NumeroLote());
  try {
    ResponderConsultaDoLoteAnterior(cmd, monitor, nfse, protocolo, lote);
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior(LoteRespondidoAnterior(nfse, lote), protocolo, CodigoDaFalhaAnterior(nfse, "999"), e));
  }
}

// The answer's warnings, then one for each note whose NFS-e went beside another note's file of
// the same name (the answer's file is not the one that name held).
void AcrescentarAvisosDeNotasAoLadoAnterior(TOrvoNFeCTeCmd& cmd, pnfs::TOrvoNFSe& nfse, std::vector<std::string> avisos) {
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    const pnfs::NotaFiscal& nota = nfse.NotasFiscais()[i];
    avisos.push_back(AvisoDeOutraNotaNFSe(nota.NomeArqDeOutraNota, nota.NomeArq));
  }
  AcrescentarAvisosNFSe(cmd, avisos);
}

// Every RPS folder there is of the settings' dated folders, whatever its date, earliest first: the
// folders the settings give two dates apart in year, month and day differ only in the date's
// levels, and the existing folders at those levels are the dates something was saved on. None when
// the settings name no dated folder. Looked at without making any folder.
std::vector<std::string> PastasRpsDeCadaDataAnterior(pnfs::TArquivosConfNFSe& arquivos, const std::string& cnpj,
                                                     const std::string& ie) {
  namespace fs = std::filesystem;
  const orvo::dfe::TPastasSemCriar semCriar;
  const fs::path a(AparadoAnterior(arquivos.GetPathRPS(orvo::rtl::EncodeDate(2001, 2, 3), cnpj, ie)));
  const fs::path b(AparadoAnterior(arquivos.GetPathRPS(orvo::rtl::EncodeDate(2012, 11, 24), cnpj, ie)));
  const std::vector<fs::path> pa(a.begin(), a.end()), pb(b.begin(), b.end());
  if (pa == pb || pa.size() != pb.size()) return {};
  size_t inicio = 0, fim = pa.size();
  while (inicio < fim && pa[inicio] == pb[inicio]) ++inicio;
  while (fim > inicio && pa[fim - 1] == pb[fim - 1]) --fim;
  fs::path base, resto;
  for (size_t i = 0; i < inicio; ++i) base /= pa[i];
  for (size_t i = fim; i < pa.size(); ++i) resto /= pa[i];
  // The folders at the date's levels below the base.
  std::vector<fs::path> nivel{base};
  for (size_t i = inicio; i < fim; ++i) {
    std::vector<fs::path> abaixo;
    for (const fs::path& pasta : nivel) {
      std::error_code erro;
      for (fs::directory_iterator it(pasta, erro), fimDaLista; !erro && it != fimDaLista; it.increment(erro))
        if (it->is_directory(erro)) abaixo.push_back(it->path());
    }
    nivel = std::move(abaixo);
  }
  std::sort(nivel.begin(), nivel.end());
  std::vector<std::string> pastas;
  for (const fs::path& pasta : nivel) pastas.push_back((pasta / resto).string());
  return pastas;
}

// The RPS file an earlier send saved for the RPS of a note the city returned to a query, where the
// component names it: "<issuer>-<municipality>-<the RPS's number>-<series>-rps.xml" (the long name
// where the settings ask for it; the "<number><series>-rps.xml" of an earlier version) in the RPS folder of the RPS's date, of the note's or of today (a send names the folder by
// its day, or by the RPS's date with the settings' EmissaoPathNFSe), else in the RPS folder of any
// other date, earliest first (a batch sent on one day and confirmed on another, its note naming
// neither: with folders by month, a batch sent last month). Only a file of the note's issuer: one
// that does not hold the issuer's CNPJ is another issuer's RPS of that number. Empty when there is
// none.
std::string ArquivoDoRpsDaNotaAnterior(pnfs::TOrvoNFSe& nfse, const pnfs::TNFSe& nota) {
  if (AparadoAnterior(nota.IdentificacaoRps.Numero).empty()) return "";
  const pnfs::TIdentificacaoPrestador& prestador = nota.PrestadorServico.IdentificacaoPrestador;
  std::string cnpj = !nota.Prestador.Cnpj.empty() ? nota.Prestador.Cnpj : prestador.Cnpj;
  if (cnpj.empty()) cnpj = nfse.Configuracoes().Geral().Emitente.CNPJ;
  const std::string ie = !nota.Prestador.InscricaoEstadual.empty() ? nota.Prestador.InscricaoEstadual
                                                                     : prestador.InscricaoEstadual;
  pnfs::TNFSe rps;
  rps.IdentificacaoRps = nota.IdentificacaoRps;
  rps.Prestador.Cnpj = cnpj;
  rps.DataEmissao = nota.DataEmissaoRps > 0 ? nota.DataEmissaoRps : nota.DataEmissao;
  // The name the RPS has now, then the one an earlier version gave it.
  std::vector<std::string> nomes;
  try {
    for (const std::string& nome : {nfse.NomeArquivoRps(&rps), nfse.NomeAnteriorDoRps(&rps)})
      if (!nome.empty() && std::find(nomes.begin(), nomes.end(), nome + "-rps.xml") == nomes.end())
        nomes.push_back(nome + "-rps.xml");
  } catch (const std::exception&) {
    return "";
  }
  const std::string digitos = orvo::foundation::FiltrarDigitos(cnpj);
  pnfs::TArquivosConfNFSe& arquivos = nfse.Configuracoes().Arquivos();
  std::set<std::string> vistas;
  // The file in that folder when it is the issuer's.
  const auto naPasta = [&](const std::string& pasta) -> std::string {
    for (const std::string& nome : nomes) {
      const std::string arquivo = orvo::foundation::PastaComBarra(AparadoAnterior(pasta)) + nome;
      if (!vistas.insert(arquivo).second) continue;
      std::error_code erro;
      if (!std::filesystem::is_regular_file(arquivo, erro)) continue;
      try {
        if (!digitos.empty() && orvo::foundation::LerArquivoInteiro(arquivo).find(digitos) == std::string::npos) continue;
      } catch (const std::exception&) {
        continue;  // a file that cannot be read is not known to be the note's RPS
      }
      return arquivo;
    }
    return "";
  };
  for (const orvo::rtl::TDateTime data : {nota.DataEmissaoRps, nota.DataEmissao, orvo::rtl::Now()}) {
    if (data <= 0) continue;
    if (std::string arquivo = naPasta(arquivos.GetPathRPS(data, cnpj, ie)); !arquivo.empty()) return arquivo;
  }
  for (const std::string& pasta : PastasRpsDeCadaDataAnterior(arquivos, cnpj, ie))
    if (std::string arquivo = naPasta(pasta); !arquivo.empty()) return arquivo;
  return "";
}

// The RPS files of the notes a query answered as issued: marked as an issued note's, as a send
// answered with its note marks them, so that a later send of that RPS goes beside its file instead
// of replacing the record of what the city issued the note for.
void MarcarRpsDasNotasConsultadasAnterior(pnfs::TOrvoNFSe& nfse) {
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    const pnfs::NotaFiscal& nota = nfse.NotasFiscais()[i];
    if (AparadoAnterior(nota.NFSe().Numero).empty()) continue;
    orvo::foundation::MarcarArquivoDeDocumentoEmitido(
        !nota.NomeArqRps.empty() ? nota.NomeArqRps : ArquivoDoRpsDaNotaAnterior(nfse, nota.NFSe()));
  }
}

}  // namespace

void ConsultarNFSeAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  try {
    ConfigurarComponenteNFSeDoArquivo(monitor);
    LerIniConsultaNFSe(ComponenteNFSeAntigo(monitor), cmd.Params(0));
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior("", "", "999", e));
    return;
  }
  pnfs::TOrvoNFSe& nfse = ComponenteNFSeAntigo(monitor);
  const std::string protocolo = AparadoAnterior(cmd.Params(1));
  const std::string lote = AparadoAnterior(cmd.Params(2));
  try {
    ResponderConsultaDoLoteAnterior(cmd, monitor, nfse, protocolo, lote);
  } catch (const std::exception& e) {
    cmd.SetResposta(FalhaAnterior(LoteRespondidoAnterior(nfse, lote), protocolo, CodigoDaFalhaAnterior(nfse, "999"), e));
  }
  // A batch sent before (its send answered while the city had not processed it) confirmed here.
  if (RespostaDeNotaEmitidaNFSe(cmd.Resposta())) MarcarRpsDasNotasConsultadasAnterior(nfse);
  AcrescentarAvisosDeNotasAoLadoAnterior(cmd, nfse, {});
  ImprimirAposEnvioAnterior(cmd, monitor);
}

void CriarEnviarNFSeAnterior(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  pnfs::TOrvoNFSe& nfse = ComponenteNFSeAntigo(monitor);
  LerIniNFSe(nfse, cmd.Params(0), cmd.Params(1));
  if (monitor.Controles.MetodoEnvio == 0) {
    CriarEnviarSincronoAnterior(cmd, nfse);
  } else {
    CriarEnviarAssincronoAnterior(cmd, monitor, nfse);
  }
  // An answered success is the city's note for the RPS sent: the RPS files of this send are an
  // issued note's.
  const bool emitida = RespostaDeNotaEmitidaNFSe(cmd.Resposta());
  std::vector<std::string> avisos;
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    const pnfs::NotaFiscal& nota = nfse.NotasFiscais()[i];
    if (emitida) orvo::foundation::MarcarArquivoDeDocumentoEmitido(nota.NomeArqRps);
    avisos.push_back(AvisoDeRpsDeNotaEmitidaNFSe(nota.NomeArqRpsDeNotaEmitida, nota.NomeArqRps));
  }
  AcrescentarAvisosDeNotasAoLadoAnterior(cmd, nfse, avisos);
  ImprimirAposEnvioAnterior(cmd, monitor);
}

}  // namespace orvo::monitor
