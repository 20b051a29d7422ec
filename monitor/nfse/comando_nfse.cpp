// monitor/nfse/comando_nfse.cpp — the NFSE handler: routing, the multi-provider create-and-send
// (the older component's commands in comando_nfse_anterior.cpp), the answer blocks, the printing
// after a send and the free e-mails.
#include "monitor/nfse/comando_nfse.h"

#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dfe/dfe_web_service.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/acoes_teste.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/configuracao_dfe.h"
#include "monitor/core/email_smtp.h"
#include "monitor/core/familia_nfse.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/pasta_unidade_c.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfse/comando_nfse_anterior.h"
#include "monitor/nfse/componente_nfse_anterior.h"
#include "monitor/nfse/componente_nfsex.h"
#include "monitor/nfse/impressao_nfse_antiga.h"
#include "monitor/nfse/ini_nfse.h"
#include "monitor/nfse/resposta_nfse.h"
#include "nfse/danfse/nfse_danfse_rl.h"
#include "nfse/national/nfse_r_padrao_nacional.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/nfse_danfse_class.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/nfse_provedores_sem_esquema.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"
#include "platform/rtl/wait_interrupt.h"

namespace orvo::monitor {

using orvo::foundation::EOrvoException;
using orvo::nfse::TmodoEnvio;
using orvo::nfse::TnfseProvedor;
using orvo::nfse::TOrvoNFSeX;

namespace {

// Section NFSe of "Vestrel_DFe.ini", read from the file at every command.
struct TAjustesNFSe {
  std::string CodMunicipio;
  bool UsarPadraoNac = false;
  bool Reforma = false;
  bool RetCompleto = false;
};

// The section's keys as the file holds them now; the component they choose configured for this
// command from the same municipality: a command never runs its road and send mode on the file's
// city while the component still serves the city of the last load. A city (or a component) changed
// in the file takes effect whole at the next command.
TAjustesNFSe ConfigurarNFSeDoArquivo(TfrmOrvoNfeMonitor& monitor) {
  const orvo::rtl::TMemIniFile ini(monitor.OrvoNFeMonitorINI);
  ConferirNumerosNFSe(ini);
  TAjustesNFSe a;
  a.CodMunicipio = ini.ReadString("NFSe", "CodMunicipio", "");
  a.UsarPadraoNac = LogicoDaConfiguracao(ini, "NFSe", "UsarPadraoNac", false);
  a.Reforma = LogicoDaConfiguracao(ini, "NFSe", "Reforma", false);
  a.RetCompleto = LogicoDaConfiguracao(ini, "NFSe", "RetCompleto", false);
  monitor.Controles.edtCodCidade = a.CodMunicipio;
  monitor.Controles.UsarPadraoNac = a.UsarPadraoNac;
  monitor.ConfiguraComponenteNFSe();
  return a;
}

std::string Aparado(const std::string& texto) { return orvo::rtl::Trim(texto); }

std::string Falha(const std::string& lote, const std::string& protocolo, const std::string& codigo,
                  const std::exception& e) {
  return BlocoRespostaNFSe({{"Sucesso", "0"},
                            {"Lote", lote},
                            {"Protocolo", protocolo},
                            {"Codigo", codigo},
                            {"Mensagem", e.what()}});
}

// The printing after a send: only with the preview setting, and only of notes the provider
// issued for the RPS sent (NotaEmitidaNFSe, OutroRpsDaEmissao): a refused RPS prints nothing, for a
// paper with its number would pass for an NFS-e, nor does a note of another RPS a reply carried. "Normal" shows the window while the notes print on paper, any other type writes
// each note's PDF.
void ImprimirAposEnvio(TOrvoNFSeX& nfse, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfse::TOrvoNFSeXDANFSeClass* danfse = nfse.DANFSE();
  if (danfse != nullptr) danfse->MostraPreview = false;
  if (!monitor.Controles.cbxMostrarPreview) return;
  orvo::nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  std::vector<orvo::nfse::TNotaFiscal*> emitidas;
  for (int i = 0; i < notas.Count(); ++i)
    if (NotaEmitidaNFSe(notas.Items(i)->NFSe()) && nfse.OutroRpsDaEmissao(notas.Items(i)->NFSe()).empty())
      emitidas.push_back(notas.Items(i));
  if (emitidas.empty()) return;
  const bool todas = static_cast<int>(emitidas.size()) == notas.Count();
  if (danfse != nullptr) danfse->MostraPreview = true;
  if (monitor.Controles.rgModeloDanfe == 0) {
    monitor.Restaurar1Click();
    if (todas) {
      notas.Imprimir();
    } else {
      for (orvo::nfse::TNotaFiscal* nota : emitidas) nota->Imprimir();
    }
    monitor.Ocultar1Click();
  } else if (todas) {
    notas.ImprimirPDF();
  } else {
    for (orvo::nfse::TNotaFiscal* nota : emitidas) nota->ImprimirPDF();
  }
}

// Whether the monitor is being stopped while a send waits for its confirmation: the component's
// follow-up was cut, or the stop came after it. No query goes out then.
bool EsperaDoEnvioInterrompida(const TOrvoNFSeX& nfse) {
  return nfse.EsperaInterrompida() || orvo::rtl::WaitsInterrupted();
}

// The failure of a send whose confirmation a stop of the monitor cut short: the batch was sent and
// nothing says what the city made of it, so no note is taken; the batch and its protocol let the
// shop query it later.
std::string FalhaDeEsperaInterrompida(const orvo::nfse::TNFSeEmiteResponse& emissao) {
  return Falha(Aparado(emissao.NumeroLote), Aparado(emissao.Protocolo), "999",
               EOrvoException(orvo::dfe::MensagemDeEsperaDoLoteInterrompida(emissao.NumeroLote, emissao.Protocolo)));
}

bool NotaConsultadaAposEnvio(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse, bool RetCompleto);
std::string FalhaDeOutroRps(TOrvoNFSeX& nfse);
std::string FalhaDoRpsDaResposta(TOrvoNFSeX& nfse, const orvo::nfse::TNFSeWebserviceResponse& resposta,
                                 const std::string& chave = "");

// A provider-version no published schema takes its requests of, stopped at the component's schema
// step ("X800"): the refusal says so and why, pointing at the list of what the program does not do
// yet, instead of the validator's words about a schema the shop cannot change.
void ExplicarFaltaDeEsquema(TOrvoNFSeX& nfse, orvo::nfse::TNFSeWebserviceResponse& resposta) {
  const orvo::nfse::TConfiguracoesNFSe& conf = nfse.Configuracoes();
  const auto& g = conf.Geral();
  const char* motivo = orvo::nfse::MotivoSemEsquemaNFSe(g.Provedor, g.Versao(), g.APIPropria());
  if (motivo == nullptr) return;
  const std::string linha = orvo::nfse::NomeDaLinhaNFSe(g.Provedor, g.Versao(), g.APIPropria());
  for (orvo::nfse::TNFSeEventoCollectionItem* erro : resposta.Erros)
    if (erro->Codigo == "X800") {
      erro->Descricao = orvo::nfse::MensagemSemEsquemaNFSe(linha, motivo);
      erro->Correcao.clear();
    }
}

void CriarEnviarSincrono(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse,
                         const TAjustesNFSe& ajustes) {
  try {
    const TnfseProvedor provedor = nfse.Configuracoes().Geral().Provedor;
    TmodoEnvio modo = ModoEnvioSincronoNFSe(provedor, ajustes.CodMunicipio);
    // A provider that takes one note per request and no synchronous batch gets the note by the unit
    // send (modo_envio_nfse.h); one that offers neither was refused before (RecusarMetodoEnvio).
    if (const auto p = nfse.Provider(); p)
      modo = ModoEnvioCriarEnviarNFSe(0, provedor, p->ConfigGeral().ServicosDisponibilizados, ajustes.CodMunicipio,
                                      p->ConfigGeral().NumMinRpsEnviar)
                 .value_or(modo);
    nfse.Emitir(cmd.Params(1), modo, false);
    ExplicarFaltaDeEsquema(nfse, nfse.WebService().Emite());
    if (const std::string outro = FalhaDoRpsDaResposta(nfse, nfse.WebService().Emite()); !outro.empty()) {
      const orvo::nfse::TNFSeEmiteResponse& emissao = nfse.WebService().Emite();
      cmd.SetResposta(Falha(emissao.NumeroLote, Aparado(emissao.Protocolo), "999", EOrvoException(outro)));
      return;
    }
    // A send accepted without its note, whose follow-up a stop cut short: nothing more is asked.
    if (nfse.WebService().Emite().Erros.Count() == 0 && nfse.NotaEmitidaDoRpsEnviado() == nullptr &&
        EsperaDoEnvioInterrompida(nfse)) {
      cmd.SetResposta(FalhaDeEsperaInterrompida(nfse.WebService().Emite()));
      return;
    }
    if (NotaConsultadaAposEnvio(cmd, monitor, nfse, ajustes.RetCompleto)) return;
    cmd.SetResposta(MontarRespostaNFSeX(nfse, orvo::nfse::TMetodo::tmGerar, ajustes.RetCompleto));
    ImprimirAposEnvio(nfse, monitor);
  } catch (const std::exception& e) {
    cmd.SetResposta(Falha("", "", "", e));
  }
}

// The code of a failure the city or the component reported: the city's own code as it gave it,
// "999" for the component's codes ("X..."), which name the cause in the message.
std::string CodigoDaFalha(const orvo::nfse::TNFSeEventoCollectionItem& erro) {
  return erro.Codigo.starts_with("X") ? std::string("999") : erro.Codigo;
}

std::string MensagemDaFalha(const orvo::nfse::TNFSeEventoCollectionItem& erro) {
  return erro.Codigo + " - " + erro.Descricao;
}

// The note the provider issued for the RPS sent (its NFS-e number and its verification code or
// key, and the RPS identification and issuer of the RPS sent); none when the city returned none.
orvo::nfse::TNotaFiscal* PrimeiraNotaEmitida(TOrvoNFSeX& nfse) { return nfse.NotaEmitidaDoRpsEnviado(); }

// A reply that brings a note of another RPS (another number, series, type or issuer) and none of
// the RPS sent: never taken for the send's note, whatever road brought it. The failure names both.
std::string FalhaDeOutroRps(TOrvoNFSeX& nfse) {
  const std::string outra = nfse.NotaEmitidaDeOutroRps();
  if (outra.empty() || nfse.NotaEmitidaDoRpsEnviado() != nullptr || nfse.RpsEnviados().empty()) return "";
  const orvo::nfse::TRpsEnviado& rps = nfse.RpsEnviados().front();
  return "A resposta do provedor traz " + outra + ", não a do " + orvo::nfse::DescreverRps(rps.Numero, rps.Serie, rps.Tipo) +
         " enviado: nenhuma nota foi registrada";
}

// The same for a reply that names a note by its number alone (no NFS-e document): the RPS it says
// the note is of (and the issuer its key holds, where it gives one) must be the RPS sent.
std::string FalhaDeOutroRpsNomeado(TOrvoNFSeX& nfse, const std::string& ANumeroNota, const std::string& ANumeroRps,
                                   const std::string& ASerieRps, const std::string& AChave = "",
                                   const std::string& AIdDps = "") {
  if ((Aparado(ANumeroRps).empty() && Aparado(AChave).empty() && Aparado(AIdDps).empty()) || nfse.RpsEnviados().empty())
    return "";
  orvo::nfse::TNFSe nomeada;
  nomeada.IdentificacaoRps.Numero = Aparado(ANumeroRps);
  nomeada.IdentificacaoRps.Serie = Aparado(ASerieRps);
  nomeada.IdentificacaoRps.Tipo = nfse.RpsEnviados().front().Tipo;
  nomeada.infNFSe.ID = orvo::foundation::FiltrarDigitos(AChave);
  nomeada.InfID.ID = Aparado(AIdDps);
  const std::string outro = nfse.OutroRpsDaEmissao(nomeada);
  if (outro.empty()) return "";
  const orvo::nfse::TRpsEnviado& rps = nfse.RpsEnviados().front();
  return "A resposta do provedor traz a NFS-e " + Aparado(ANumeroNota) + " do " + outro + ", não a do " +
         orvo::nfse::DescreverRps(rps.Numero, rps.Serie, rps.Tipo) + " enviado: nenhuma nota foi registrada";
}

// The one check of what a reply brought against the RPS sent, on every road: its notes (the NFS-e
// documents read, FalhaDeOutroRps), else, without the note of the RPS sent, the RPS, the key and the
// DPS id the reply names beside the note's number (FalhaDeOutroRpsNomeado). Empty when nothing in the
// reply names another RPS or issuer.
std::string FalhaDoRpsDaResposta(TOrvoNFSeX& nfse, const orvo::nfse::TNFSeWebserviceResponse& resposta,
                                 const std::string& chave) {
  if (std::string outro = FalhaDeOutroRps(nfse); !outro.empty()) return outro;
  if (PrimeiraNotaEmitida(nfse) != nullptr) return "";
  return FalhaDeOutroRpsNomeado(nfse, resposta.NumeroNota, resposta.NumeroRps, resposta.SerieRps,
                                chave.empty() ? resposta.idNota : chave, resposta.idRps);
}

// The batch situations after which the batch query holds the notes: processed (with or without
// warnings), or imported where the provider's last step is the import.
bool SituacaoFinal(orvo::nfse::TSituacaoLoteRps s) {
  using orvo::nfse::TSituacaoLoteRps;
  return s == TSituacaoLoteRps::sLoteProcessadoSucesso || s == TSituacaoLoteRps::sLoteProcessadoAviso ||
         s == TSituacaoLoteRps::sLoteImportado;
}

// The situations of a batch the city still works on: received, waiting, in process, validated.
bool SituacaoEmProcesso(orvo::nfse::TSituacaoLoteRps s) {
  using orvo::nfse::TSituacaoLoteRps;
  return s == TSituacaoLoteRps::sLoteNaoProcessado || s == TSituacaoLoteRps::sLoteEmProcessamento ||
         s == TSituacaoLoteRps::sLoteValidado;
}

// The batch of a provider that answers at its reception: success only with the note the reply
// names (its number and its verification code or key); a reply without one is a failure, as no
// later query can bring the note.
void ResponderRecepcao(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse) {
  const orvo::nfse::TNFSeEmiteResponse& emissao = nfse.WebService().Emite();
  std::string arquivo;
  std::string numero = Aparado(emissao.NumeroNota);
  const bool identificada = !Aparado(emissao.CodigoVerificacao).empty();
  if (const std::string outro = FalhaDoRpsDaResposta(nfse, emissao); !outro.empty()) {
    cmd.SetResposta(Falha(emissao.NumeroLote, Aparado(emissao.Protocolo), "999", EOrvoException(outro)));
    return;
  }
  std::string aviso;
  if (orvo::nfse::TNotaFiscal* nota = PrimeiraNotaEmitida(nfse)) {
    arquivo = Aparado(NomeArquivoRelativoNFSe(nota->NomeArq));
    aviso = AvisoDeOutraNotaNFSe(*nota);
    numero = nota->NFSe().Numero.empty() ? nota->NFSe().infNFSe.nNFSe : nota->NFSe().Numero;
  } else if (numero.empty() || !identificada) {
    cmd.SetResposta(Falha(emissao.NumeroLote, Aparado(emissao.Protocolo), "999",
                          EOrvoException("A recepção do lote não devolveu a NFS-e emitida (número e código de "
                                         "verificação) e o provedor não tem consulta do lote: nenhuma nota "
                                         "foi registrada")));
    return;
  }
  cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                     {"Lote", emissao.NumeroLote},
                                     {"Protocolo", Aparado(emissao.Protocolo)},
                                     {"Numero", numero},
                                     {"CodigoVerificacao", Aparado(emissao.CodigoVerificacao)},
                                     {"Chave", arquivo},
                                     {"Arquivo", arquivo}},
                                    aviso));
  ImprimirAposEnvio(nfse, monitor);
}

// ---- Roads to the note where the provider's send does not return it ------------------------------

// A provider that hands out a token for its services (eISS, PublicSoft) is asked for one before
// every send, with the issuer's keys of the settings; the send then carries it. A token refused (a
// wrong key) or not handed out stops the command before anything is sent, with the city's reason.
bool TokenAntesDoEnvio(TOrvoNFeCTeCmd& cmd, TOrvoNFSeX& nfse) {
  const auto provedor = nfse.Provider();
  if (!provedor || !provedor->ConfigGeral().ServicosDisponibilizados.GerarToken) return true;
  try {
    nfse.GerarToken();
  } catch (const std::exception& e) {
    cmd.SetResposta(Falha("", "", "999", e));
    return false;
  }
  const orvo::nfse::TNFSeGerarTokenResponse& token = nfse.WebService().GerarToken();
  if (token.Erros.Count() > 0) {
    const orvo::nfse::TNFSeEventoCollectionItem& erro = *token.Erros.Items(0);
    cmd.SetResposta(Falha("", "", CodigoDaFalha(erro),
                          EOrvoException(MensagemDaFalha(erro) + " (pedido de token: nenhum RPS foi enviado)")));
    return false;
  }
  if (Aparado(token.Token).empty()) {
    cmd.SetResposta(Falha("", "", "999",
                          EOrvoException("O provedor não devolveu o token de acesso: nenhum RPS foi enviado")));
    return false;
  }
  return true;
}

// The success block of a note the city issued on the synchronous road, as the query that reached it
// read it: "Chave" the note's key and "Arquivo" its file as the synchronous road's report gives them
// (the whole path with RetCompleto).
void ResponderNotaEmitida(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse,
                          orvo::nfse::TNotaFiscal& nota, const std::string& lote, const std::string& protocolo,
                          bool RetCompleto) {
  const std::string arquivo = Aparado(RetCompleto ? nota.NomeArq : NomeArquivoRelativoNFSe(nota.NomeArq));
  const orvo::nfse::TNFSe& n = nota.NFSe();
  const std::string chave =
      ChaveDaNotaNFSeX(nfse.Configuracoes().Geral().Provedor, nota, protocolo, Aparado(n.CodigoVerificacao));
  cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                     {"Lote", lote},
                                     {"Protocolo", protocolo},
                                     {"Numero", n.Numero.empty() ? n.infNFSe.nNFSe : n.Numero},
                                     {"CodigoVerificacao", Aparado(n.CodigoVerificacao)},
                                     {"Chave", Aparado(chave)},
                                     {"Arquivo", arquivo}},
                                    AvisoDeOutraNotaNFSe(nota)));
  ImprimirAposEnvio(nfse, monitor);
}

// A send the city took without returning the note (WebFisco answers "OK", ABase's own API a
// protocol): the note is asked for with what the provider offers, the batch by its protocol (where
// the city gives its reasons for a refused RPS), then the NFS-e by the RPS sent. The answer is the
// note the city returned, or a failure that says the RPS reached the city and why the note did not
// come back. False when the send returned the note (or was refused): the caller answers it.
bool NotaConsultadaAposEnvio(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse, bool RetCompleto) {
  const orvo::nfse::TNFSeEmiteResponse& emissao = nfse.WebService().Emite();
  const auto provedor = nfse.Provider();
  if (!provedor || emissao.Erros.Count() > 0 || PrimeiraNotaEmitida(nfse) != nullptr ||
      !Aparado(emissao.NumeroNota).empty() || nfse.NotasFiscais().Count() == 0 || !FalhaDeOutroRps(nfse).empty())
    return false;
  const auto& servicos = provedor->ConfigGeral().ServicosDisponibilizados;
  const std::string protocolo = Aparado(emissao.Protocolo);
  const bool porLote = servicos.ConsultarLote && !protocolo.empty();
  // An own API of the national layout without the batch query, whose status query of the receipt's
  // protocol names the note it issued (Betha's own API answers the DPS with a receipt alone); the
  // ABRASF situation query names no note.
  const bool porSituacao = !porLote && servicos.ConsultarSituacao && !protocolo.empty() &&
                           provedor->ConfigGeral().Layout == orvo::nfse::TLayout::loPadraoNacional;
  if (!porLote && !porSituacao && !servicos.ConsultarRps) return false;
  const std::string lote = emissao.NumeroLote;
  const orvo::nfse::TIdentificacaoRps rps = nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRps;
  const std::string recebido = "O RPS " + rps.Numero + " foi recebido pelo provedor" +
                               (protocolo.empty() ? std::string() : " (protocolo " + protocolo + ")");
  const auto falhar = [&](const std::string& codigo, const std::string& mensagem) {
    cmd.SetResposta(Falha(lote, protocolo, codigo, EOrvoException(recebido + ", mas " + mensagem)));
  };
  // Whether the query just made answered: its first message as the failure, or the note it brought.
  const auto respondida = [&](const orvo::nfse::TNFSeWebserviceResponse& consulta, const std::string& qual) {
    if (consulta.Erros.Count() > 0) {
      const orvo::nfse::TNFSeEventoCollectionItem& erro = *consulta.Erros.Items(0);
      falhar(CodigoDaFalha(erro), "a consulta " + qual + " respondeu: " + MensagemDaFalha(erro));
      return true;
    }
    if (const std::string outro = FalhaDeOutroRps(nfse); !outro.empty()) {
      falhar("999", "a consulta " + qual + " respondeu: " + outro);
      return true;
    }
    orvo::nfse::TNotaFiscal* nota = PrimeiraNotaEmitida(nfse);
    if (nota != nullptr) ResponderNotaEmitida(cmd, monitor, nfse, *nota, lote, protocolo, RetCompleto);
    return nota != nullptr;
  };
  try {
    if (porLote) {
      nfse.ConsultarLoteRps(protocolo, "");
      if (respondida(nfse.WebService().ConsultaLoteRps(), "do lote")) return true;
    }
    if (porSituacao) {
      nfse.ConsultarSituacao(protocolo, "");
      const orvo::nfse::TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao();
      const std::string numero = Aparado(s.NumeroNota);
      const std::string chave = Aparado(s.idNota);
      if (s.Erros.Count() == 0 && !numero.empty() && (!chave.empty() || !Aparado(s.CodigoVerificacao).empty())) {
        // The note it names is the send's only when it names the RPS sent.
        if (Aparado(s.NumeroRps).empty()) {
          falhar("999", "a consulta da situação devolveu a NFS-e " + numero + " sem o RPS de que ela é: nenhuma nota "
                        "foi registrada");
          return true;
        }
        if (const std::string outro = FalhaDeOutroRpsNomeado(nfse, numero, s.NumeroRps, s.SerieRps, chave, s.idRps);
            !outro.empty()) {
          falhar("999", "a consulta da situação respondeu: " + outro);
          return true;
        }
        cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                           {"Lote", lote},
                                           {"Protocolo", protocolo},
                                           {"Numero", numero},
                                           {"CodigoVerificacao", Aparado(s.CodigoVerificacao)},
                                           {"Chave", chave},
                                           {"Arquivo", ""}}));
        return true;
      }
      if (!servicos.ConsultarRps) {
        if (s.Erros.Count() > 0) {
          const orvo::nfse::TNFSeEventoCollectionItem& erro = *s.Erros.Items(0);
          falhar(CodigoDaFalha(erro), "a consulta da situação respondeu: " + MensagemDaFalha(erro));
        } else {
          falhar("999", "a consulta da situação (" + Aparado(s.Situacao) +
                            ") não devolveu a NFS-e emitida: consulte-a mais tarde");
        }
        return true;
      }
    }
    if (!servicos.ConsultarRps) {
      falhar("999", "a consulta do lote não devolveu a NFS-e emitida");
      return true;
    }
    nfse.ConsultarNFSePorRps(rps.Numero, rps.Serie, provedor->TipoRPSToStr(rps.Tipo));
    if (respondida(nfse.WebService().ConsultaNFSeporRps(), "da NFS-e pelo RPS")) return true;
    falhar("999", "a consulta da NFS-e pelo RPS não devolveu a nota emitida: consulte-a mais tarde");
  } catch (const std::exception& e) {
    falhar("999", std::string("a consulta da NFS-e falhou: ") + e.what());
  }
  return true;
}

// A batch taken by a provider that neither returns the notes it issues nor offers any query of them
// (eISS answers its import with an empty object): the batch was received, which the answer says
// with the provider's name, never as a success naming a note that nothing returned.
bool RecebidoSemNotaNemConsulta(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse) {
  const orvo::nfse::TNFSeEmiteResponse& emissao = nfse.WebService().Emite();
  const auto provedor = nfse.Provider();
  if (!provedor || emissao.Erros.Count() > 0 || PrimeiraNotaEmitida(nfse) != nullptr ||
      !Aparado(emissao.NumeroNota).empty() || !FalhaDeOutroRps(nfse).empty())
    return false;
  const auto& s = provedor->ConfigGeral().ServicosDisponibilizados;
  if (s.ConsultarSituacao || s.ConsultarLote || s.ConsultarRps || s.ConsultarNfse) return false;
  const std::string aviso = "NFS-e: lote " + emissao.NumeroLote + " recebido pelo provedor " +
                            nfse.Configuracoes().Geral().xProvedor() +
                            ", que não devolve o número da NFS-e emitida nem oferece consulta: confira a nota "
                            "no portal da prefeitura";
  monitor.RegistrarAviso(aviso);
  cmd.SetResposta("OK: " + aviso);
  return true;
}

// The asynchronous road answers from what the city returned and nothing else: success only when
// the batch query brings the note the city issued; any other outcome (the reception without a
// protocol, a situation the provider does not define, a query that failed or came back without
// the note) is a failure naming its cause, with the protocol whenever there is one, so the batch
// can be queried again.
void CriarEnviarAssincrono(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse) {
  std::string protocolo, numeroDoLote;
  try {
    nfse.Emitir(cmd.Params(1), TmodoEnvio::meLoteAssincrono, false);
    ExplicarFaltaDeEsquema(nfse, nfse.WebService().Emite());
    const orvo::nfse::TNFSeEmiteResponse& emissao = nfse.WebService().Emite();
    // A batch that was not taken (refused, or the service not reached) is the send's failure, not
    // a batch waiting to be processed: its first error is the reason, with the city's own code
    // where it gave one (a SOAP fault's).
    if (emissao.Erros.Count() > 0) {
      const orvo::nfse::TNFSeEventoCollectionItem& erro = *emissao.Erros.Items(0);
      cmd.SetResposta(Falha("", Aparado(emissao.Protocolo), CodigoDaFalha(erro), EOrvoException(MensagemDaFalha(erro))));
      return;
    }
    // A provider with no batch query at all (Governa) answers each RPS of the batch at its
    // reception, with the note's number and verification code: that reply is the only word on the
    // note, so it alone decides.
    const auto& servicos = nfse.Provider()->ConfigGeral().ServicosDisponibilizados;
    if (!servicos.ConsultarSituacao && !servicos.ConsultarLote) {
      if (RecebidoSemNotaNemConsulta(cmd, monitor, nfse)) return;
      ResponderRecepcao(cmd, monitor, nfse);
      return;
    }
    protocolo = Aparado(emissao.Protocolo);
    // Without a protocol the batch can never be queried: nothing says the city took it.
    if (protocolo.empty())
      throw EOrvoException("O provedor não devolveu o protocolo do lote: a recepção não foi confirmada");
    // A provider that asks for the batch by its number (AssessorPublico, eGoverneISS) gets the
    // number of the batch just sent beside the protocol.
    if (nfse.Provider()->ConfigMsgDados().UsarNumLoteConsLote) numeroDoLote = emissao.NumeroLote;
  } catch (const std::exception& e) {
    cmd.SetResposta(Falha("", Aparado(nfse.WebService().Emite().Protocolo), "999", e));
    return;
  }
  const auto falhar = [&](const std::string& codigo, const std::string& mensagem) {
    cmd.SetResposta(Falha(nfse.WebService().ConsultaLoteRps().NumeroLote, protocolo, codigo, EOrvoException(mensagem)));
  };
  // The batch query's own failure: the city's first message, else the note that did not come.
  // (`consultar` false: the batch query was just made.)
  const auto consultarLote = [&](bool consultar = true) -> orvo::nfse::TNotaFiscal* {
    if (consultar) nfse.ConsultarLoteRps(protocolo, numeroDoLote);
    ExplicarFaltaDeEsquema(nfse, nfse.WebService().ConsultaLoteRps());
    const orvo::nfse::TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
    if (lote.Erros.Count() > 0) {
      const orvo::nfse::TNFSeEventoCollectionItem& erro = *lote.Erros.Items(0);
      falhar(CodigoDaFalha(erro), MensagemDaFalha(erro));
      return nullptr;
    }
    orvo::nfse::TNotaFiscal* nota = PrimeiraNotaEmitida(nfse);
    if (nota != nullptr) return nota;
    // A provider whose batch query names the note it issued (its number and verification code)
    // without the NFS-e document (eGoverneISS): that is the note, with no file to name, when the
    // RPS it names (if it names one) is the RPS sent.
    if (const std::string outro = FalhaDoRpsDaResposta(nfse, lote); !outro.empty()) {
      falhar("999", outro);
      return nullptr;
    }
    if (!Aparado(lote.NumeroNota).empty() && !Aparado(lote.CodigoVerificacao).empty()) {
      const std::string protocoloDoLote = Aparado(lote.Protocolo);
      cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                         {"Lote", lote.NumeroLote},
                                         {"Protocolo", protocoloDoLote.empty() ? protocolo : protocoloDoLote},
                                         {"Numero", Aparado(lote.NumeroNota)},
                                         {"CodigoVerificacao", Aparado(lote.CodigoVerificacao)},
                                         {"Chave", ""},
                                         {"Arquivo", ""}}));
      return nullptr;
    }
    falhar("999", "A consulta do lote (protocolo " + protocolo +
                      ") não devolveu nenhuma NFS-e emitida: nenhuma nota foi registrada");
    return nota;
  };
  // The note the city issued, as the batch query returned it; its notes printed.
  const auto responderNota = [&](orvo::nfse::TNotaFiscal& nota) {
    const orvo::nfse::TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
    const std::string arquivo = Aparado(NomeArquivoRelativoNFSe(nota.NomeArq));
    const std::string protocoloDoLote = Aparado(lote.Protocolo);
    cmd.SetResposta(BlocoRespostaNFSe({{"Sucesso", "1"},
                                       {"Lote", lote.NumeroLote},
                                       {"Protocolo", protocoloDoLote.empty() ? protocolo : protocoloDoLote},
                                       {"Numero", nota.NFSe().Numero.empty() ? nota.NFSe().infNFSe.nNFSe
                                                                              : nota.NFSe().Numero},
                                       {"Chave", arquivo},
                                       {"Arquivo", arquivo}},
                                      AvisoDeOutraNotaNFSe(nota)));
    ImprimirAposEnvio(nfse, monitor);
  };
  // The note of the RPS sent, when a query of this send (the component's own after the send, or
  // one just made) brought it: that note is the answer, whatever situation the last poll gave.
  const auto NotaDeUmaConsultaDoEnvio = [&]() {
    orvo::nfse::TNotaFiscal* nota = PrimeiraNotaEmitida(nfse);
    if (nota == nullptr || !FalhaDeOutroRps(nfse).empty()) return false;
    responderNota(*nota);
    return true;
  };
  // A stop of the monitor while the batch waited for its confirmation: no query goes out, and
  // nothing is taken as issued unless the component's batch query brought the note before it.
  if (EsperaDoEnvioInterrompida(nfse)) {
    orvo::nfse::TNotaFiscal* nota = PrimeiraNotaEmitida(nfse);
    if (!nfse.EsperaInterrompida() && nfse.WebService().ConsultaLoteRps().Erros.Count() == 0 && nota != nullptr &&
        FalhaDeOutroRps(nfse).empty()) {
      responderNota(*nota);
    } else {
      cmd.SetResposta(FalhaDeEsperaInterrompida(nfse.WebService().Emite()));
    }
    return;
  }
  // The component's polling met a reply whose situation does not read: the batch was sent and not
  // confirmed, and nothing more is asked on the strength of that reply.
  if (nfse.SituacaoIlegivel()) {
    const orvo::nfse::TNFSeEventoCollectionItem& erro = *nfse.WebService().ConsultaSituacao().Erros.Items(0);
    const std::string mensagem = MensagemDaFalha(erro);
    cmd.SetResposta(Falha(Aparado(nfse.WebService().Emite().NumeroLote), protocolo, CodigoDaFalha(erro),
                          EOrvoException(mensagem + (mensagem.ends_with('.') ? " " : ". ") + erro.Correcao)));
    return;
  }
  try {
    // A provider without the batch situation query (the ABRASF 2.0x layouts: Giss...) is asked
    // for the batch itself, which answers the batch's reasons once refused and its notes once
    // processed.
    // A batch that comes back with neither reasons nor notes is still being processed.
    if (!nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarSituacao) {
      nfse.ConsultarLoteRps(protocolo, numeroDoLote);
      if (NotaDeUmaConsultaDoEnvio()) return;
      if (nfse.WebService().ConsultaLoteRps().Erros.Count() == 0 && nfse.NotasFiscais().Count() == 0) {
        const std::string aviso = "NFS-e: lote não processado, protocolo " + protocolo;
        monitor.RegistrarAviso(aviso);
        cmd.SetResposta("OK: " + aviso);
        return;
      }
      if (orvo::nfse::TNotaFiscal* nota = consultarLote(false)) responderNota(*nota);
      return;
    }
    // The situation is asked with the number of the batch sent beside its protocol (no layout's
    // request carries it): a reply naming another batch is no situation of this one.
    nfse.ConsultarSituacao(protocolo, Aparado(nfse.WebService().Emite().NumeroLote));
    ExplicarFaltaDeEsquema(nfse, nfse.WebService().ConsultaSituacao());
    const orvo::nfse::TNFSeConsultaSituacaoResponse& consulta = nfse.WebService().ConsultaSituacao();
    const std::string situacao = Aparado(consulta.Situacao);
    // The code read through the provider's own table: ABRASF's "3" and "4" are Conam's "3" and
    // "5" and Barueri's "2" and "1".
    bool conhecida = false;
    const orvo::nfse::TSituacaoLoteRps estado = nfse.Provider()->StrToSituacaoLoteRps(conhecida, situacao);
    if (conhecida && estado == orvo::nfse::TSituacaoLoteRps::sLoteProcessadoErro) {
      // Processed with errors: the batch was refused. Its query carries the city's reasons; the
      // first one, with its own code, is the send's failure.
      nfse.ConsultarLoteRps(protocolo, numeroDoLote);
      const orvo::nfse::TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
      if (lote.Erros.Count() > 0) {
        const orvo::nfse::TNFSeEventoCollectionItem& erro = *lote.Erros.Items(0);
        falhar(CodigoDaFalha(erro), MensagemDaFalha(erro));
      } else {
        falhar("999", "Lote processado com erro (situação " + situacao + ")");
      }
      return;
    }
    if (!conhecida || !(SituacaoFinal(estado) || SituacaoEmProcesso(estado))) {
      // The situation query failed, or answered what the provider does not define.
      if (consulta.Erros.Count() > 0) {
        const orvo::nfse::TNFSeEventoCollectionItem& erro = *consulta.Erros.Items(0);
        falhar(CodigoDaFalha(erro), MensagemDaFalha(erro));
      } else if (conhecida) {
        // Known, neither final nor in process: the city says it never received the batch.
        falhar("999", "Lote não recebido pelo provedor (situação " + situacao + ")");
      } else {
        falhar("999", "Situação do lote desconhecida (\"" + situacao + "\")");
      }
      return;
    }
    if (SituacaoEmProcesso(estado)) {
      // The batch query the component made while it waited may have brought the note already.
      if (NotaDeUmaConsultaDoEnvio()) return;
      // Not processed yet: the caller learns so with the protocol (never an empty answer, which
      // it could not tell from a success); the log and the console keep it too, so the batch can
      // be queried later.
      const std::string aviso = "NFS-e: lote não processado (situação " + situacao + "), protocolo " + protocolo;
      monitor.RegistrarAviso(aviso);
      cmd.SetResposta("OK: " + aviso);
      return;
    }
    // Processed: the batch is asked for by what the situation query named (Barueri names there
    // the return file that holds the notes), else by the reception's protocol.
    const std::string nomeDoLote = Aparado(consulta.Protocolo);
    if (!nomeDoLote.empty() && nomeDoLote != protocolo) {
      nfse.ConsultarLoteRps(nomeDoLote, "");
      if (orvo::nfse::TNotaFiscal* nota = consultarLote(false)) responderNota(*nota);
      return;
    }
    if (orvo::nfse::TNotaFiscal* nota = consultarLote()) responderNota(*nota);
  } catch (const std::exception& e) {
    cmd.SetResposta(Falha(nfse.WebService().ConsultaLoteRps().NumeroLote, protocolo, "999", e));
  }
}

// A send mode the provider has no service for (the asynchronous batch of the national standard,
// which sends one DPS at a time; the synchronous send of a provider with the asynchronous batch
// alone, HM2 1.00 and the ABRASF 1.00 layouts) is refused before anything goes out, a token request
// included, saying which mode the provider sends in and the setting that chooses it: never the
// component's refusal of a service it lacks, nor a situation query the provider lacks too. The
// failure block of the mode's road: no code on the synchronous one, "999" on the asynchronous.
bool RecusarMetodoEnvio(TOrvoNFeCTeCmd& cmd, const TfrmOrvoNfeMonitor& monitor, TOrvoNFSeX& nfse,
                        const TAjustesNFSe& ajustes) {
  const auto provedor = nfse.Provider();
  if (!provedor) return false;
  const int metodo = monitor.Controles.MetodoEnvio;
  const orvo::nfse::TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
  const std::string recusa =
      RecusaDoMetodoEnvioNFSe(metodo, geral.Provedor, provedor->ConfigGeral().ServicosDisponibilizados,
                              ajustes.CodMunicipio, geral.xProvedor(), provedor->ConfigGeral().NumMinRpsEnviar);
  if (recusa.empty()) return false;
  cmd.SetResposta(Falha("", "", metodo == 0 ? "" : "999", EOrvoException(recusa)));
  return true;
}

void CriarEnviar(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const TAjustesNFSe ajustes = ConfigurarNFSeDoArquivo(monitor);
  if (!ajustes.UsarPadraoNac) {
    CriarEnviarNFSeAnterior(cmd, monitor);
    return;
  }
  TOrvoNFSeX& nfse = ComponenteNFSeX(monitor);
  // The RPS this command sends bind the replies of this command only.
  nfse.EsquecerRpsEnviados();
  const orvo::rtl::ScopeExit esquecer([&nfse]() noexcept { nfse.EsquecerRpsEnviados(); });
  // A response keeps its verification code across its clearing: the previous command's note's code
  // must never identify what this command's replies return.
  nfse.WebService().Emite().CodigoVerificacao.clear();
  nfse.WebService().ConsultaLoteRps().CodigoVerificacao.clear();
  nfse.WebService().ConsultaNFSeporRps().CodigoVerificacao.clear();
  nfse.WebService().ConsultaSituacao().CodigoVerificacao.clear();
  LerIniNFSeX(nfse, cmd.Params(0), cmd.Params(1), ajustes.Reforma);
  if (RecusarMetodoEnvio(cmd, monitor, nfse, ajustes)) return;
  if (!TokenAntesDoEnvio(cmd, nfse)) return;
  if (monitor.Controles.MetodoEnvio == 0) {
    CriarEnviarSincrono(cmd, monitor, nfse, ajustes);
  } else {
    CriarEnviarAssincrono(cmd, monitor, nfse);
  }
  // An answered success is the city's note for the RPS sent, whatever road brought it (a note
  // file, or only its number and code): the RPS files of this send are an issued note's.
  const bool emitida = RespostaDeNotaEmitidaNFSe(cmd.Resposta());
  std::vector<std::string> avisos;
  for (int i = 0; i < nfse.NotasFiscais().Count(); ++i) {
    const orvo::nfse::TNotaFiscal& nota = *nfse.NotasFiscais().Items(i);
    if (emitida) orvo::foundation::MarcarArquivoDeDocumentoEmitido(nota.NomeArqRps);
    avisos.push_back(AvisoDeRpsDeNotaEmitidaNFSe(nota.NomeArqRpsDeNotaEmitida, nota.NomeArqRps));
  }
  AcrescentarAvisosNFSe(cmd, avisos);
}

// The free e-mails go out with the window's mail settings, the login as sender, the one file
// attached. Subject and message are sent as given: the NFS-e has no placeholders of its own,
// and those of the other families would fill in a document unrelated to the mail.
void EnviarEmailAvulso(TfrmOrvoNfeMonitor& monitor, const std::string& destinatario, const std::string& assunto,
                       const std::string& anexo, const std::vector<std::string>& corpo, const std::string& copias) {
  EnviarEmailSMTP(monitor, destinatario, assunto, {anexo}, &corpo, copias);
}

void EnviarEmailPDF(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string assunto =
      Aparado(cmd.Params(3)).empty() ? monitor.Controles.edtEmailAssunto : cmd.Params(3);
  EnviarEmailAvulso(monitor, cmd.Params(0), assunto, cmd.Params(1), monitor.Controles.mmEmailMsg, cmd.Params(4));
}

void EmailAvulso(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  EnviarEmailAvulso(monitor, cmd.Params(0), cmd.Params(3), cmd.Params(1), {cmd.Params(5)}, cmd.Params(4));
}

// With the multi-provider component chosen (UsarPadraoNac), the notes it saved print through its
// own DANFSe: the file is read with the configured municipality's provider, and when that reads a
// note from it, the file must hold NFS-e the city issued (its number and its verification code or
// key; an RPS, a DPS or a note without them is refused naming the file), with readable amounts,
// dates and codes (a field the reader finds is none of its type is refused naming the field and
// the file); then every note goes to PDF in NFs/PDF. The PDF written; empty when the
// provider reads no note from the file, which the older component prints then (a note of another
// municipality's layout). The component's list is left empty, as a later command expects it.
// Whether the configured provider's notes are the national standard's NFS-e document, read by the
// national reader: the national provider's, and those of a municipal provider whose city answers
// with that document (Tinus 2.03).
bool NotasDoProvedorNoPadraoNacional(TOrvoNFSeX& nfse) {
  if (nfse.Configuracoes().Geral().Provedor == TnfseProvedor::proPadraoNacional) return true;
  auto* provedor = dynamic_cast<orvo::nfse::TOrvoNFSeXProvider*>(nfse.Provider().get());
  if (provedor == nullptr) return false;
  orvo::nfse::TNFSe nota;
  return dynamic_cast<orvo::nfse::TNFSeR_PadraoNacional*>(provedor->InstanciarLeitorXml(nota).get()) != nullptr;
}

std::string ImprimirDANFSeMultiProvedor(TfrmOrvoNfeMonitor& monitor, const std::string& ArquivoXML) {
  if (!monitor.Controles.UsarPadraoNac) return "";
  TOrvoNFSeX& nfse = ComponenteNFSeX(monitor);
  orvo::nfse::TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  const orvo::rtl::ScopeExit esvaziar([&notas]() noexcept { notas.Clear(); });
  std::string xml;
  try {
    xml = orvo::foundation::LerArquivoInteiro(ArquivoXML);
  } catch (const std::exception&) {
    return "";  // the older component's reading names the missing file
  }
  // A national-standard document is this component's alone: read by the national reader (the
  // national provider's, or a municipal provider's whose notes are that document), its reading's
  // failure is the answer. Under another provider it is left to the refusal that says which setting
  // prints it.
  const bool nacional = NFSeDoPadraoNacional(xml);
  if (nacional && !NotasDoProvedorNoPadraoNacional(nfse)) return "";
  // A note naming another municipality as its own is read with that city's layout, which the
  // configured provider's reader need not know (another ABRASF version in the same namespace
  // would be taken for its own and show none of its values): the older component reads each note
  // with the layout of its own municipality.
  const orvo::nfse::TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
  if (const std::string municipio = nacional ? "" : MunicipioDaNFSeParaDANFSe(xml);
      !municipio.empty() && municipio != std::to_string(geral.CodigoMunicipio()))
    return "";
  try {
    if (!notas.LoadFromString(xml) || notas.Count() == 0) return "";
  } catch (const orvo::nfse::EOrvoNFSeCampoInvalido& e) {
    // The provider's reader knew the document and stopped at a field that is no value: printed
    // by the older component it would show that field as 0, no date or another code.
    RecusarDANFSe(ArquivoXML, e.what());
  } catch (const std::exception& e) {
    // Not a document of the configured provider: the older component's reading says what it is.
    if (!nacional) return "";
    RecusarDANFSe(ArquivoXML, e.what());
  }
  for (int i = 0; i < notas.Count(); ++i) {
    const orvo::nfse::TNotaFiscal& nota = *notas.Items(i);
    if (nota.XmlNfse().empty() || !NotaEmitidaNFSe(nota.NFSe()))
      RecusarDANFSe(ArquivoXML, "não traz NFS-e emitida pela prefeitura, com o seu número e o seu código de "
                                "verificação ou chave (um RPS, uma DPS ou um lote não é uma NFS-e)");
    // Amounts the note gives that the reader did not find are a layout it took for its own.
    if (NFSeComValorDeServicos(nota.XmlNfse()) && nota.NFSe().Servico.Valores.ValorServicos == 0)
      RecusarDANFSe(ArquivoXML, "a NFS-e não é do leiaute " + geral.xProvedor() +
                                    " do município configurado ([NFSe] CodMunicipio=" +
                                    std::to_string(geral.CodigoMunicipio()) +
                                    "): o seu leitor não acha nela os valores da nota");
  }
  ConferirValoresDoDANFSe(ArquivoXML, xml);
  orvo::nfse::TOrvoNFSeXDANFSeClass* danfse = nfse.DANFSE();
  if (danfse == nullptr) throw EOrvoException("Componente DANFSE não associado.");
  danfse->MostraPreview = false;
  notas.ImprimirPDF();
  return danfse->ArquivoPDF();
}

// The DANFSe of the NFS-e XML file as PDF into NFs/PDF: a note of the multi-provider component
// through its DANFSe (ImprimirDANFSeMultiProvedor); any other on the older component
// (ImprimirNFSeAntigaSalva). The PDF written.
std::string ImprimirDANFSeAnterior(TfrmOrvoNfeMonitor& monitor, const std::string& ArquivoXML) {
  ConfigurarNFSeDoArquivo(monitor);
  if (std::string pdf = ImprimirDANFSeMultiProvedor(monitor, ArquivoXML); !pdf.empty()) return pdf;
  return ImprimirNFSeAntigaSalva(monitor, ArquivoXML, false);
}

// The NFS-e XML and its DANFSe mailed, the XML first, then the PDF the printing wrote under its
// own name (never a name made from the XML's, which the printer need not have used); subject and
// message as EnviarEmailPDF takes them. A failed send leaves the PDF written.
void EnviarEmailNFSe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string pdf = ImprimirDANFSeAnterior(monitor, cmd.Params(1));
  const std::string assunto =
      Aparado(cmd.Params(3)).empty() ? monitor.Controles.edtEmailAssunto : cmd.Params(3);
  EnviarEmailSMTP(monitor, cmd.Params(0), assunto, {cmd.Params(1), pdf}, &monitor.Controles.mmEmailMsg,
                  cmd.Params(4));
}

}  // namespace

// The console's "Imprimir NFSe": the DANFSe of an NFS-e file of the server as PDF, shown by the
// page, printed as NFSE.Imprimir prints it (ImprimirDANFSeAnterior): the same refusals, the same
// component for each note, the multi-provider component's list left empty for the next command.
TResultadoAcao ImprimirNFSeDoConsole(TfrmOrvoNfeMonitor& monitor, const std::vector<std::string>& respostas) {
  TResultadoAcao resultado;
  resultado.ArquivoPDF = ImprimirDANFSeAnterior(monitor, respostas[0]);
  return resultado;
}

std::string NomeArquivoRelativoNFSe(const std::string& NomeArq) {
  std::string nome = orvo::rtl::Trim(NomeArq);
  const std::string& pasta = PastaDoPrograma();
  if (pasta.empty()) return nome;
  const auto minusculas = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  const std::size_t pos = minusculas(nome).find(minusculas(pasta));
  if (pos != std::string::npos) nome.erase(pos, pasta.size());
  return nome;
}

std::string BlocoRespostaNFSe(std::vector<std::pair<std::string, std::string>> linhas, const std::string& aviso) {
  if (!aviso.empty()) linhas.emplace_back("Aviso", aviso);
  std::string bloco;
  for (const auto& [chave, valor] : linhas) {
    if (!bloco.empty()) bloco += "\r\n";
    std::string linha = chave;
    if (linha.size() < 10) linha.resize(10, ' ');
    bloco += linha + "= " + valor;
  }
  return bloco;
}

void ConfigurarComponenteNFSeDoArquivo(TfrmOrvoNfeMonitor& monitor) { ConfigurarNFSeDoArquivo(monitor); }

std::string ImprimirNFSeAntigaSalva(TfrmOrvoNfeMonitor& monitor, const std::string& ArquivoXML, bool EmPapel) {
  // The PDF folder every configuration of the older component sets: with the national standard
  // chosen since the start no configuration has reached it, and its printer would write beside
  // the executable instead.
  if (monitor.OrvoNFSe1) monitor.OrvoNFSe1->SetPathPDFDANFSe(TfrmOrvoNfeMonitor::PastaDocumentos() + "/PDF");
  const orvo::rtl::TMemIniFile configuracao(monitor.OrvoNFeMonitorINI);
  const std::string danfse_ini = CaminhoNaUnidadeC(PastaDaUnidadeC(configuracao), kArquivoDanfseIni);
  return ImprimirNFSeAntigaEmPDF(ComponenteNFSeAntigo(monitor), ArquivoXML, danfse_ini, PastaDoPrograma(), EmPapel);
}

void ProcessarComandoNFSe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const TGuardaPastaDeTrabalho pasta;
  const std::string& metodo = cmd.Metodo();
  if (metodo == "consultar") {
    ConsultarNFSeAnterior(cmd, monitor);
  } else if (metodo == "imprimir") {
    ImprimirDANFSeAnterior(monitor, cmd.Params(0));
    cmd.SetResposta("OK: ");
  } else if (metodo == "emailavulso") {
    EmailAvulso(cmd, monitor);
    cmd.SetResposta("OK: ");
  } else if (metodo == "enviaremailpdf") {
    EnviarEmailPDF(cmd, monitor);
    cmd.SetResposta("OK: ");
  } else if (metodo == "enviaremail") {
    EnviarEmailNFSe(cmd, monitor);
    cmd.SetResposta("OK: ");
  } else if (metodo == "criarenviar") {
    CriarEnviar(cmd, monitor);
  } else {
    // A method the handler does not know is an error naming it, never an empty answer that a
    // point-of-sale program could take for a success.
    throw EOrvoException("Comando inválido (NFSE." + metodo + ")");
  }
}

bool NotaEmitidaNFSe(const orvo::nfse::TNFSe& nota) { return orvo::nfse::NotaEmitida(nota); }

std::string AvisoDeOutraNotaNFSe(const std::string& outra, const std::string& gravada) {
  if (outra.empty() || gravada.empty()) return "";
  return "O arquivo " + Aparado(NomeArquivoRelativoNFSe(outra)) +
         " guarda outra nota com o mesmo nome: esta foi gravada ao lado, em " +
         Aparado(NomeArquivoRelativoNFSe(gravada));
}

std::string AvisoDeOutraNotaNFSe(const orvo::nfse::TNotaFiscal& nota) {
  return AvisoDeOutraNotaNFSe(nota.NomeArqDeOutraNota, nota.NomeArq);
}

std::string AvisoDeRpsDeNotaEmitidaNFSe(const std::string& emitido, const std::string& enviado) {
  if (emitido.empty()) return "";
  return "O arquivo " + Aparado(NomeArquivoRelativoNFSe(emitido)) +
         " guarda o RPS da nota já emitida: o RPS deste envio foi gravado ao lado, em " +
         Aparado(NomeArquivoRelativoNFSe(enviado));
}

bool RespostaDeNotaEmitidaNFSe(const std::string& resposta) {
  const std::string linha = "Sucesso   = 1";
  return (resposta + "\r\n").starts_with(linha + "\r\n") || (resposta + "\r\n").find("\r\n" + linha + "\r\n") != std::string::npos;
}

void AcrescentarAvisosNFSe(TOrvoNFeCTeCmd& cmd, const std::vector<std::string>& avisos) {
  std::string texto;
  for (const std::string& aviso : avisos)
    if (!aviso.empty()) texto += (texto.empty() ? "" : "; ") + aviso;
  if (texto.empty()) return;
  const std::string& resposta = cmd.Resposta();
  // The block's warning is its last line.
  const size_t inicio = resposta.rfind('\n') == std::string::npos ? 0 : resposta.rfind('\n') + 1;
  if (resposta.compare(inicio, 10, "Aviso     ") == 0) {
    cmd.SetResposta(resposta + "; " + texto);
  } else {
    cmd.SetResposta(resposta.empty() ? BlocoRespostaNFSe({}, texto) : resposta + "\r\n" + BlocoRespostaNFSe({}, texto));
  }
}

namespace {

// The family over one window: its components made with their DANFSe printer, the NFSE handler,
// the console's printing.
class TFamiliaNFSe final : public IFamiliaNFSe {
 public:
  explicit TFamiliaNFSe(TfrmOrvoNfeMonitor& monitor) : FMonitor(monitor) {}

  std::unique_ptr<IComponenteNFSeX> CriarComponenteNFSeX() override {
    auto componente = std::make_unique<TComponenteNFSeX>();
    // The DANFSe printer of the printing after a send, kept as long as the family (which outlives
    // the window's components).
    FDANFSe = std::make_unique<orvo::nfse::TOrvoNFSeXDANFSeRL>();
    componente->Componente().SetDANFSE(FDANFSe.get());
    return componente;
  }
  std::unique_ptr<IComponenteNFSeAntigo> CriarComponenteNFSeAntigo() override {
    return std::make_unique<TComponenteNFSeAntigo>();
  }
  void ProcessarComando(TOrvoNFeCTeCmd& cmd) override { ProcessarComandoNFSe(cmd, FMonitor); }
  TResultadoAcao ImprimirDoConsole(const std::vector<std::string>& respostas) override {
    return ImprimirNFSeDoConsole(FMonitor, respostas);
  }

 private:
  TfrmOrvoNfeMonitor& FMonitor;
  std::unique_ptr<orvo::nfse::TOrvoNFSeXDANFSeRL> FDANFSe;
};

}  // namespace

std::unique_ptr<IFamiliaNFSe> CriarFamiliaNFSe(TfrmOrvoNfeMonitor& monitor) {
  return std::make_unique<TFamiliaNFSe>(monitor);
}

void RegistrarComandoNFSe(TfrmOrvoNfeMonitor& monitor) {
  // The DANFSe printer of the window's multi-provider component, for the printing after a send:
  // made and linked with the component, kept as long as the commands are.
  auto danfse = std::make_shared<std::unique_ptr<orvo::nfse::TOrvoNFSeXDANFSeRL>>();
  InterfaceNFSeX(monitor).AoCriar([danfse](IComponenteNFSeX& nfse) {
    *danfse = std::make_unique<orvo::nfse::TOrvoNFSeXDANFSeRL>();
    dynamic_cast<TComponenteNFSeX&>(nfse).Componente().SetDANFSE(danfse->get());
  });
  // The console's test action of the NFS-e components.
  AdicionarAcoesTeste(monitor, {AcaoImprimirNFSe(ImprimirNFSeDoConsole)});
  monitor.RegistrarExecutor("NFSE", [&monitor, danfse](TOrvoNFeCTeCmd& cmd) { ProcessarComandoNFSe(cmd, monitor); });
}

}  // namespace orvo::monitor
