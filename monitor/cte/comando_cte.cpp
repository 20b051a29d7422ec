// monitor/cte/comando_cte.cpp — the CTE commands: the method table, the document, sending,
// cancellation and printing commands with their answer sections, the settings commands and the
// general commands.
#include "monitor/cte/comando_cte.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cte/codes/qzte_conversao_cte.h"
#include "cte/conhecimentos.h"
#include "cte/config/cte_configuracoes.h"
#include "cte/cte_web_services.h"
#include "cte/dacte_cte_class.h"
#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_class.h"
#include "cte/messages/cte_ret_env_evento.h"
#include "cte/model/cte_classes.h"
#include "cte/model/proc_cte.h"
#include "cte/orvo_cte.h"
#include "dfe/eventos_salvos.h"
#include "dfe/qzd_auxiliar.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/comandos_arquivo.h"
#include "monitor/core/comandos_gerais.h"
#include "monitor/core/comandos_texto.h"
#include "monitor/core/controles_configuracao.h"
#include "monitor/core/email_smtp.h"
#include "monitor/core/eventos_da_impressao.h"
#include "monitor/core/lotes.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/resposta_secoes.h"
#include "monitor/core/util_unit.h"
#include "monitor/cte/ini_cte.h"
#include "monitor/cte/acoes_teste_cte.h"
#include "monitor/cte/monitor_cte.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using namespace orvo::cte;
using orvo::foundation::EOrvoException;

// A date and time in the program's short-date and long-time form.
std::string DataHora(orvo::rtl::TDateTime valor) { return DataHoraDaResposta(valor); }
std::string ComBarra(std::string pasta) {
  if (!pasta.empty() && pasta.back() != '/') pasta += '/';
  return pasta;
}

using Protocolo = TProtocoloResposta;

// The version (twice, as every CTE answer carries it), environment, status, reason and state of
// a service's reply.
template <class Servico>
TRespostaSecoes& Situacao(TRespostaSecoes& resposta, const Servico& s, orvo::dfe::TOrvoTipoAmbiente tpAmb) {
  return CamposSituacao(resposta, s.verAplic, tpAmb, s.cStat, s.xMotivo).Campo("CUF", s.cUF);
}

class ComandoCTe {
 public:
  ComandoCTe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor)
      : cmd(cmd), monitor(monitor), parte(ParteCTe(monitor)), cte(*parte.ComponenteCTe), lista(cte.Conhecimentos()) {}

  void Executar();

 private:
  std::string P(int i) const { return cmd.Params(i); }
  TConfiguracoesCTe& Conf() { return cte.Configuracoes(); }
  std::string PastaSalvar() { return ComBarra(Conf().Arquivos().PathSalvar()); }
  void Responder(std::string texto) { cmd.SetResposta(std::move(texto)); }

  std::string CarregarPar(const std::string& parametro, TDFeCarregar tipo);
  void EnviarEmailEvento();
  void StatusServico();
  void Cancelar();
  void ImprimirDACTe();
  // The registered cancellation the monitor kept for the CT-e among its events, in the folders the
  // settings keep a cancellation in from the CT-e's authorisation (else issue) to today.
  orvo::dfe::TEventoSalvo CancelamentoSalvo(const TCTe& c);
  // The DACTE's copies from the settings ([DANFE] Copias2), read at each print: a setting that
  // is no number fails the print.
  void AjustarCopiasDoDACTE();
  void EnviarCTe();
  void CriarEnviarCTe();
  void ConferirStatus();
  TRespostaSecoes Enviar();
  TRespostaSecoes& SecaoDocumento(TRespostaSecoes& resposta, const Conhecimento& d, const Protocolo& p, int32_t cUF);
  // The protocols the send left: the receipt reply's when a receipt was polled, else those the
  // synchronous authorisation wrote into the documents. The receipt reply's state in `cUF`.
  std::vector<Protocolo> Protocolos(bool recibo_consultado, int32_t& cUF);
  // The "[RETORNO]" block of the receipt query, or of the synchronous reply that took its place.
  void SecaoRetorno(TRespostaSecoes& resposta, bool recibo_consultado);
  // Polls the receipt when the authority gave one for later processing; false when the
  // authorisation came back at once.
  bool ConsultarRecibo();
  void EnviarEvento();
  void SetVersaoDF();
  void SetModeloDF();
  void SetAmbiente();
  void SetLogomarca();
  void SetFormaEmissao();
  void CTeToTxt();

  TOrvoNFeCTeCmd& cmd;
  TfrmOrvoNfeMonitor& monitor;
  TMonitorCTe& parte;
  TOrvoCTe& cte;
  TConhecimentos& lista;
};

void ComandoCTe::Executar() {
  const std::string& m = cmd.Metodo();
  if (m == "statusservico") return StatusServico();
  if (m == "cancelarcte") return Cancelar();
  if (m == "imprimirdacte") return ImprimirDACTe();
  if (m == "enviarcte") return EnviarCTe();
  if (m == "criarenviarcte" || m == "criarenviarctesefaz" || m == "enviarlotecte") return CriarEnviarCTe();
  if (m == "cartadecorrecao" || m == "enviarevento") return EnviarEvento();
  if (m == "enviaremail") {
    // The CT-e is loaded (a CT-e that does not load answers as the print does, and one that loads
    // stays in the list as before), but no e-mail of it is sent: that is no success to answer.
    lista.Clear();
    CarregarPar(P(1), TDFeCarregar::tDFeCTe);
    throw EOrvoException("Nenhum e-mail enviado: o envio do CT-e por e-mail não está disponível");
  }
  if (m == "enviaremailevento") return EnviarEmailEvento();
  if (m == "setversaodf") return SetVersaoDF();
  if (m == "setmodelodf") return SetModeloDF();
  // Kept for older programs and not carried out: answered so, never an empty success (the
  // certificate is the settings' [Certificado]; the parameters, a password among them, are not
  // repeated).
  if (m == "setcertificado" || m == "versao")
    throw EOrvoException("Comando não disponível, nada foi feito (CTE." + m + ")");
  if (m == "setambiente") return SetAmbiente();
  if (m == "setlogomarca") return SetLogomarca();
  if (m == "setformaemissao") return SetFormaEmissao();
  if (m == "lercte") {
    try {
      return Responder(GerarIniCTe(P(0), cte));
    } catch (const std::exception& e) {
      throw EOrvoException(std::string("Erro ao gerar INI da CTe.\r\n") + e.what());
    }
  }
  if (m == "ctetotxt") return CTeToTxt();
  if (m == "certificadodatavencimento")
    return Responder(orvo::rtl::DateToStr(cte.SSL().CertDataVenc(), orvo::rtl::BrazilianFormatSettings()));
  if (m == "lerini") return monitor.LerIni();
  if (m == "restaurar" || m == "ocultar" || m == "encerrarmonitor" || m == "ativo") {
    ExecutarComandoGeral(cmd, monitor);
    return;
  }
  const auto& br = orvo::rtl::BrazilianFormatSettings();
  if (m == "datahora") return Responder(orvo::rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", orvo::rtl::Now(), br));
  if (m == "data") return Responder(orvo::rtl::FormatDateTime("dd/mm/yyyy", orvo::rtl::Now(), br));
  if (m == "hora") return Responder(orvo::rtl::FormatDateTime("hh:nn:ss", orvo::rtl::Now(), br));
  if (EhPalavraDeEncerramento(m)) {
    // The CT-e answers the closing words with nothing (the NFE thanks the caller).
    Responder("");
    monitor.mCmd.Clear();
    monitor.FecharConexao();
    return;
  }
  throw EOrvoException("Comando inválido (" + cmd.Comando() + ")");
}

// The parameter, else the file of that name under the save folder: the first that loads. The
// file it came from; empty for XML text. Nothing loaded, the command goes no further: the text,
// or the file that is there, is loaded alone once more, so its reading error is the answer (a
// field that does not read names itself), else the text's or the file's message; without
// either file, that the file is missing. An event text that names no CT-e's event fails as a
// file without one. What a failed load left is emptied.
std::string ComandoCTe::CarregarPar(const std::string& parametro, TDFeCarregar tipo) {
  orvo::rtl::TStringList entradas;
  entradas.Add(parametro);
  entradas.Add(PastaSalvar() + parametro);
  const bool evento = tipo == TDFeCarregar::tDFeEventoCTe;
  const auto esvaziar = [&] {
    if (evento)
      cte.EventoCTe().Evento.Clear();
    else
      lista.Clear();
  };
  std::string arquivo;
  bool carregou = false;
  try {
    monitor.CarregarDFe(entradas, arquivo, tipo);
    carregou = true;
  } catch (const std::exception&) {
    // The cause is looked for below.
  }
  if (carregou && !evento && lista.Count() > 0) return arquivo;
  if (carregou && evento && cte.EventoCTe().Evento.Count() > 0) {
    // A text that names no CT-e's event (a CT-e, another document) is no event to mail.
    const TInfEventoCollectionItem& lido = *cte.EventoCTe().Evento.Items(0);
    if (!lido.InfEvento.chCTe.empty() || !lido.RetInfEvento.chCTe.empty()) return arquivo;
    esvaziar();
    throw EOrvoException(StringIsXML(parametro) ? MensagemErroTexto(tipo) : MensagemErroArquivoComMotivo(tipo, arquivo));
  }
  esvaziar();
  const bool texto = StringIsXML(parametro);
  const std::string existente = texto || ArquivoExiste(parametro)          ? parametro
                                : ArquivoExiste(PastaSalvar() + parametro) ? PastaSalvar() + parametro
                                                                           : std::string();
  if (existente.empty()) throw EOrvoException(MensagemArquivoAusente(tipo, parametro));
  try {
    std::string lido;
    monitor.CarregarDFe(existente, lido, tipo);
  } catch (...) {
    esvaziar();
    throw;
  }
  esvaziar();
  throw EOrvoException(texto ? MensagemErroTexto(tipo) : MensagemErroArquivo(tipo, existente));
}

// A service that is not in operation (paused, stopped, refusing the query) is no success: its
// reason and its status block are the error's text.
void ComandoCTe::StatusServico() {
  TCTeStatusServico& s = cte.WebServices().StatusServico();
  const bool emOperacao = s.Executar();
  const std::string resposta = RespostaStatusServico(s.Msg(), s, s.TMed);
  if (!emOperacao) throw EOrvoException(resposta);
  Responder(resposta);
}

void ComandoCTe::Cancelar() {
  const std::string chave = P(0);
  if (!orvo::dfe::ConferirChaveAcesso(chave)) throw EOrvoException("Chave " + chave + " inválida.");
  // No batch number sends batch 1; one that is no number is refused before anything goes.
  const int32_t lote = orvo::rtl::Trim(P(3)).empty() ? 1 : orvo::foundation::InteiroDoParametro(P(3), "4 (lote)");
  // The cancellation goes by its key alone: a CT-e an earlier command left loaded is not consulted.
  // The component queries the key's protocol before it sends the event.
  lista.Clear();

  const std::string digitos = orvo::foundation::FiltrarDigitos(chave);
  TEventoCTe& envelope = cte.EventoCTe();
  envelope.Evento.Clear();
  TInfEvento& evento = envelope.Evento.Add()->InfEvento;
  // No CNPJ given: the component takes the issuer (a CNPJ or a CPF) from the key.
  const std::string cnpj = P(2);
  if (!orvo::rtl::Trim(cnpj).empty()) {
    if (!orvo::dfe::ConferirCNPJ(cnpj)) throw EOrvoException("CNPJ " + cnpj + " inválido.");
    evento.CNPJ = cnpj;
  }
  int32_t orgao = 0;
  orvo::rtl::TryStrToInt(digitos.substr(0, 2), orgao);
  evento.SetcOrgao(orgao);
  evento.dhEvento = orvo::rtl::Now();
  evento.tpEvento = orvo::dfe::TOrvoTipoEvento::teCancelamento;
  evento.chCTe = digitos;
  evento.detEvento.xJust = P(1);

  TCTeEnvEvento& envio = cte.WebServices().EnvEvento();
  try {
    cte.EnviarEvento(lote);
    TRetEventoCTe& ret = envio.EventoRetorno();
    TRespostaSecoes resposta(ret.xMotivo);
    resposta.Secao("CANCELAMENTO");
    if (ret.retEvento.Count() > 0) {
      const TRetInfEvento& r = ret.retEvento.Items(0)->RetInfEvento;
      CamposRetornoEvento(resposta, r, "ChCTe", r.chCTe);
    }
    Responder(resposta.Fim());
  } catch (const std::exception& e) {
    // The authority's reason tells the caller why the voiding failed; without a reply (the
    // service out of reach, the event refused before sending) the cause itself does.
    const std::string motivo = envio.EventoRetorno().xMotivo;
    if (motivo.empty()) throw EOrvoException(e.what());
    monitor.RegistrarAviso("Cancelamento do CT-e " + digitos + ": " + e.what());
    throw EOrvoException(motivo);
  }
}

void ComandoCTe::AjustarCopiasDoDACTE() {
  const int32_t copias = CopiasDaConfiguracao(monitor.Controles.edtNumCopia2, "Copias2");
  if (TOrvoCTeDACTEClass* dacte = cte.DACTE()) dacte->SetNumCopias(copias);
}

orvo::dfe::TEventoSalvo ComandoCTe::CancelamentoSalvo(const TCTe& c) {
  TArquivosConfCTe& arquivos = Conf().Arquivos();
  return orvo::dfe::CancelamentoSalvoDoDocumento(
      c.infCTe.Id, c.procCTe.dhRecbto > 0 ? c.procCTe.dhRecbto : c.ide.dhEmi,
      [&](const std::string& emitente, orvo::rtl::TDateTime dia) {
        return arquivos.GetPathEvento(orvo::dfe::TOrvoTipoEvento::teCancelamento, emitente, "", dia);
      },
      {"-procEventoCTe.xml", "retEventoCTe", "chCTe"});
}

void ComandoCTe::ImprimirDACTe() {
  lista.Clear();
  // Nothing loaded, nothing printed: the caller learns which file failed, and why.
  CarregarPar(P(0), TDFeCarregar::tDFeCTe);
  // Printed for the screen: the preview forced on, then set back from the settings however the
  // print ends; the window shown while it prints.
  AjustarCopiasDoDACTE();
  if (cte.DACTE() == nullptr) throw EOrvoException("Componente DACTE não associado.");
  TOrvoCTeDACTEClass& dacte = *cte.DACTE();
  // A CT-e cancelled through the monitor prints as cancelled from its authorised file too.
  const orvo::dfe::TEventoSalvo cancelamento = CancelamentoSalvo(lista.Items(0)->CTe());
  const TMarcaDaImpressao marca(dacte.Cancelada, cancelamento.Registrado);
  monitor.Restaurar1Click();
  dacte.MostraPreview = true;
  {
    const orvo::rtl::ScopeExit depois([&]() noexcept {
      dacte.MostraPreview = monitor.Controles.cbxMostrarPreview;
      monitor.Ocultar1Click();
    });
    lista.Imprimir();
  }
  Responder("Dacte Impresso com sucesso" + AvisosDosEventosIlegiveis(monitor, cancelamento, "CT-e " + lista.Items(0)->NumID()));
}

void ComandoCTe::ConferirStatus() {
  TCTeStatusServico& s = cte.WebServices().StatusServico();
  if (!s.Executar()) throw EOrvoException(s.Msg());
}

bool ComandoCTe::ConsultarRecibo() {
  TCTeRecepcao& envio = cte.WebServices().Enviar();
  if (envio.Recibo().empty()) return false;
  TCTeRetRecepcao& retorno = cte.WebServices().Retorno();
  retorno.SetRecibo(envio.Recibo());
  retorno.Executar();
  return true;
}

std::vector<Protocolo> ComandoCTe::Protocolos(bool recibo_consultado, int32_t& cUF) {
  std::vector<Protocolo> r;
  if (recibo_consultado) {
    TCTeRetRecepcao& retorno = cte.WebServices().Retorno();
    cUF = retorno.CTeRetorno().cUF;
    for (const auto* p : retorno.CTeRetorno().ProtDFe())
      r.push_back(ProtocoloDaResposta(*p));
    return r;
  }
  cUF = cte.WebServices().Enviar().cUF;
  for (int i = 0; i < lista.Count(); ++i) {
    const TProcCTe& p = lista.Items(i)->CTe().procCTe;
    if (!p.chCTe.empty()) r.push_back({p.verAplic, p.tpAmb, p.cStat, p.xMotivo, p.chCTe, p.dhRecbto, p.nProt, p.digVal});
  }
  return r;
}

// "[RETORNO]" of the receipt polled, or of the send when none was: the client's message is the
// section's "Msg=", never a line of its own after the keys of "[ENVIO]".
void ComandoCTe::SecaoRetorno(TRespostaSecoes& resposta, bool recibo_consultado) {
  if (recibo_consultado) {
    TCTeRetRecepcao& retorno = cte.WebServices().Retorno();
    Situacao(resposta.Secao("RETORNO"), retorno, retorno.TpAmb).Campo("Msg", retorno.Msg());
  } else {
    TCTeRecepcao& envio = cte.WebServices().Enviar();
    Situacao(resposta.Secao("RETORNO"), envio, envio.TpAmb).Campo("Msg", envio.Msg());
  }
}

// The status asked (its message raises when the service is not in operation), then the send of
// the list as the batch of the second parameter: the answer's "[ENVIO]" up to "TMed=".
TRespostaSecoes ComandoCTe::Enviar() {
  ConferirStatus();
  TCTeRecepcao& envio = cte.WebServices().Enviar();
  envio.SetLote(LoteDoParametro(P(1)));
  envio.Executar();
  TRespostaSecoes resposta(envio.Msg());
  Situacao(resposta.Secao("ENVIO"), envio, envio.TpAmb)
      .Campo("DhRecbto", DataHora(envio.dhRecbto))
      .Campo("TMed", envio.TMed);
  return resposta;
}

// "[CTE<number>]" of a document and its protocol, up to "CUF=".
TRespostaSecoes& ComandoCTe::SecaoDocumento(TRespostaSecoes& resposta, const Conhecimento& d, const Protocolo& p,
                                            int32_t cUF) {
  return CamposSituacao(resposta.Secao("CTE" + orvo::rtl::Trim(std::to_string(d.CTe().ide.nCT))), p)
      .Campo("CUF", cUF);
}

void ComandoCTe::EnviarCTe() {
  lista.Clear();
  std::string arquivo;
  monitor.CarregarDFe(P(0), arquivo, TDFeCarregar::tDFeCTe);
  lista.GerarCTe();
  if (P(2) == "0") {
    // Sent as it stands: the send takes the generated text, never signing it on its way.
    for (int i = 0; i < lista.Count(); ++i) lista.Items(i)->SetXMLAssinado(lista.Items(i)->XMLOriginal());
  } else {
    lista.Assinar();
  }
  lista.Validar();
  TRespostaSecoes resposta = Enviar();

  // The CT-e OS is answered by its send: no receipt to query.
  bool recibo = false;
  if (Conf().Geral().ModeloDF() != TModeloCTe::moCTeOS) {
    recibo = ConsultarRecibo();
    SecaoRetorno(resposta, recibo);
  }
  int32_t cUF = 0;
  const std::vector<Protocolo> protocolos = Protocolos(recibo, cUF);
  std::string falha_impressao;
  for (size_t i = 0; i < protocolos.size(); ++i) {
    const Protocolo& p = protocolos[i];
    if (Conhecimento* d = ConhecimentoDaChave(lista, p.chDFe)) {
      SecaoDocumento(resposta, *d, p, cUF)
          .Campo("ChCTe", p.chDFe)
          .Campo("DhRecbto", DataHora(p.dhRecbto))
          .Campo("NProt", p.nProt)
          .Campo("DigVal", p.digVal);
    }
    if (TOrvoCTeDACTEClass* dacte = cte.DACTE()) dacte->Impressora = P(4).empty() ? monitor.Controles.cbxImpressora : P(4);
    if (static_cast<int>(i) < lista.Count() && lista.Items(static_cast<int>(i))->Confirmado() && P(3) == "1")
      falha_impressao += ImprimirAposAutorizacao([&] {
        AjustarCopiasDoDACTE();
        lista.Items(static_cast<int>(i))->Imprimir();
      });
  }
  Responder(resposta.Fim() + falha_impressao);
}

void ComandoCTe::CriarEnviarCTe() {
  lista.Clear();
  {
    orvo::rtl::TMemIniFile formulario;
    orvo::foundation::CarregarIniDeArquivoOuTexto(P(0), formulario);
    ConferirSecaoDoFormulario(P(0), formulario, "CTe", "ide");
  }
  lista.LoadFromIni(P(0));
  UsarPastaLogsSeNaoSalva(Conf());
  // Signing writes the document from the form, once.
  lista.Assinar();
  lista.Validar();

  Conhecimento& primeiro = *lista.Items(0);
  const std::string pasta = PastaSalvar();
  // The name the CT-e is saved under ("-cte.xml"), which the answer gives back: beside the
  // authorised CT-e of that number, when there is one, never over it.
  primeiro.GravarXML(pasta + primeiro.NumID() + "-cte.xml");
  const std::string arquivo = primeiro.NomeArq();
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Não foi possível criar o arquivo " + arquivo);

  TRespostaSecoes resposta = Enviar();
  const TCTeRecepcao& envio = cte.WebServices().Enviar();
  resposta.Campo("Msg", envio.Msg());
  // Authorised by the status code (in time or late), whatever the reason's spelling.
  const bool autorizado = envio.cStat == 100 || envio.cStat == 150;
  if (autorizado) resposta.Campo("ChaveCTe", primeiro.CTe().procCTe.chCTe);

  const bool recibo = ConsultarRecibo();
  SecaoRetorno(resposta, recibo);
  if (autorizado) resposta.Campo("ChaveCTe", primeiro.CTe().procCTe.chCTe);

  int32_t cUF = 0;
  const std::vector<Protocolo> protocolos = Protocolos(recibo, cUF);
  std::string falha_impressao;
  for (size_t i = 0; i < protocolos.size() && lista.Count() > 0; ++i) {
    const Protocolo& p = protocolos[i];
    SecaoDocumento(resposta, primeiro, p, cUF)
        .Campo("DhRecbto", DataHora(p.dhRecbto))
        .Campo("NProt", p.nProt)
        .Campo("DigVal", p.digVal)
        .Campo("Chave", p.chDFe)
        .Campo("Arquivo", arquivo);
    if (TOrvoCTeDACTEClass* dacte = cte.DACTE()) dacte->Impressora = monitor.Controles.cbxImpressora;
    if (static_cast<int>(i) < lista.Count() && lista.Items(static_cast<int>(i))->Confirmado() && P(2) == "1")
      falha_impressao += ImprimirAposAutorizacao([&] {
        AjustarCopiasDoDACTE();
        lista.Items(static_cast<int>(i))->Imprimir();
      });
  }
  Responder(resposta.Fim() + falha_impressao);
}

void ComandoCTe::EnviarEvento() {
  Responder("");
  TEventoCTe& envelope = cte.EventoCTe();
  envelope.Evento.Clear();
  LerIniEventoCTe(P(0), cte);
  // An event goes by its own key: a CT-e an earlier command left loaded is not consulted. What the
  // form leaves out the component takes from the key itself (the issuer's CNPJ or CPF) and, for a
  // cancellation, from the authority (the CT-e's protocol).
  lista.Clear();
  cte.EnviarEvento(envelope.idLote);

  TCTeEnvEvento& envio = cte.WebServices().EnvEvento();
  TRetEventoCTe& ret = envio.EventoRetorno();
  TRespostaSecoes resposta;
  if (Conf().Geral().Salvar) {
    // The processed event kept under its own name (the last registered one when several went):
    // the batch-named reply file is replaced by the next event's, so it is never named.
    std::string processado;
    for (int i = 0; i < envelope.Evento.Count(); ++i)
      if (const std::string& nome = envelope.Evento.Items(i)->RetInfEvento.NomeArquivo; !nome.empty()) processado = nome;
    if (!processado.empty()) resposta.Texto("Arquivo=" + processado);
  }
  // The 4.00 reply carries no batch number: the batch the events went in stands for it.
  CamposLoteEvento(resposta.Quebra(), ret.idLote != 0 ? ret.idLote : envio.idLote, ret);
  for (int i = 0; i < ret.retEvento.Count(); ++i) {
    const TRetInfEvento& r = ret.retEvento.Items(i)->RetInfEvento;
    CamposEventoRegistrado(resposta.Secao("EVENTO" + NumeroSecao(i + 1)).Campo("id", r.Id), r, "chCTe", r.chCTe)
        .Campo("nProt", r.nProt);
  }
  Responder(resposta.Fim());
}

// The event e-mail as the NFE object sends its own: to the first parameter, the fifth as the
// subject, the settings' server, sender (the SMTP user) and message, the placeholders filled
// from the CT-e given.
void ComandoCTe::EnviarEmailEvento() {
  TEventoCTe& envelope = cte.EventoCTe();
  envelope.Evento.Clear();
  std::string arquivo_evento = CarregarPar(P(1), TDFeCarregar::tDFeEventoCTe);
  lista.Clear();
  if (!P(2).empty()) CarregarPar(P(2), TDFeCarregar::tDFeCTe);

  std::string pdf;
  if (P(3) == "1") {
    try {
      cte.ImprimirEventoPDF();
      pdf = ComBarra(cte.DACTE()->PathPDF()) +
            orvo::foundation::FiltrarDigitos(envelope.Evento.Items(0)->InfEvento.Id) + "-procEventoCTe.pdf";
    } catch (const std::exception& e) {
      monitor.RegistrarAviso("PDF do evento do CT-e: " + std::string(e.what()));
      throw EOrvoException("Erro ao criar o arquivo PDF");
    }
  }

  std::vector<std::string> anexos;
  const auto separar = [](const std::string& lista_texto) {
    std::vector<std::string> r;
    orvo::rtl::TStringList linhas;
    linhas.SetText(orvo::foundation::SubstituirTextoRapido(lista_texto, ";", "\r\n"));
    for (int i = 0; i < linhas.Count(); ++i) r.push_back(linhas[i]);
    return r;
  };
  anexos = separar(P(6));
  if (StringIsXML(P(1)) && envelope.Evento.Count() > 0) {
    const orvo::dfe::TOrvoTipoEvento tipo = envelope.Evento.Items(0)->InfEvento.tpEvento;
    arquivo_evento = ComBarra(Conf().Arquivos().GetPathEvento(tipo)) + envelope.ObterNomeArquivo(tipo);
  }
  anexos.push_back(arquivo_evento);
  if (!pdf.empty()) anexos.push_back(pdf);

  std::vector<std::pair<std::string, std::string>> marcadores;
  if (lista.Count() > 0) {
    const TCTe& c = lista.Items(0)->CTe();
    marcadores = {{"[EmitNome]", c.emit.xNome},     {"[EmitFantasia]", c.emit.xFant},
                  {"[EmitCNPJ]", c.emit.CNPJ},      {"[EmitIE]", c.emit.IE},
                  {"[DestNome]", c.dest.xNome},     {"[DestCNPJCPF]", c.dest.CNPJCPF},
                  {"[DestIE]", c.dest.IE},          {"[ChaveCTe]", c.procCTe.chCTe},
                  {"[NumeroCT]", orvo::rtl::FormatFloat("000000000", c.ide.nCT)}};
  }
  const TControlesConfiguracao& ajustes = monitor.Controles;
  std::vector<std::string> corpo;
  orvo::rtl::TStringList linhas;
  std::string texto;
  for (const std::string& linha : ajustes.mmEmailMsg) texto += linha + "\r\n";
  linhas.SetText(PreencherMarcadores(texto, marcadores));
  for (int i = 0; i < linhas.Count(); ++i) corpo.push_back(linhas[i]);
  try {
    EnviarEmailSMTP(monitor, P(0), PreencherMarcadores(P(4), marcadores), anexos, &corpo, P(5));
  } catch (const std::exception& e) {
    throw EOrvoException(std::string("Erro ao enviar email\r\n") + e.what());
  }
  Responder("Email enviado com sucesso");
}

void ComandoCTe::SetVersaoDF() {
  bool ok = false;
  const TVersaoCTe versao = TextoParaVersaoCTe(ok, P(0));
  if (!ok) throw EOrvoException("Versão Inválida.");
  auto& geral = Conf().Geral();
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.AoDesfazer([&geral, antes = geral.VersaoDF()] { geral.SetVersaoDF(antes); });
  geral.SetVersaoDF(versao);
  alteracao.Salvar();
}

// The model lasts for the run: the configuration file is not written.
void ComandoCTe::SetModeloDF() {
  bool ok = false;
  const TModeloCTe modelo = TextoParaModeloCTe(ok, P(0));
  if (!ok) throw EOrvoException("Modelo Inválido(57/67).");
  Conf().Geral().SetModeloDF(modelo);
}

void ComandoCTe::SetAmbiente() {
  const int32_t codigo = orvo::foundation::InteiroDoParametro(P(0), "1 (ambiente)");
  if (codigo < 1 || codigo > 2) throw EOrvoException("Ambiente Inválido.");
  bool ok = false;
  auto& ws = Conf().WebServices();
  TAlteracaoDaConfiguracao alteracao(monitor);
  alteracao.Lembrar(ws.Ambiente);
  ws.Ambiente = orvo::dfe::CodigoParaTipoAmbiente(ok, std::to_string(codigo));
  monitor.Controles.rgTipoAmb = ws.AmbienteCodigo() - 1;
  alteracao.Salvar();
}

void ComandoCTe::SetLogomarca() {
  const std::string arquivo = P(0);
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo não encontrado.");
  TAlteracaoDaConfiguracao alteracao(monitor);
  if (TOrvoCTeDACTEClass* dacte = cte.DACTE()) {
    alteracao.Lembrar(dacte->Logo);
    dacte->Logo = arquivo;
  }
  monitor.Controles.edtLogoMarca = arquivo;
  alteracao.Salvar();
}

void ComandoCTe::SetFormaEmissao() {
  if (monitor.Controles.cbModoEmissao) return;
  // The refusal names the text sent: a text that is no integer, or a code the table lacks.
  const int32_t codigo = orvo::foundation::InteiroDoParametro(P(0), "1 (forma de emissão)");
  bool ok = false;
  const orvo::dfe::TOrvoTipoEmissao forma = orvo::dfe::CodigoParaTipoEmissao(ok, std::to_string(codigo));
  if (!ok) throw EOrvoException("Forma de Emissão Inválida: " + orvo::rtl::Trim(P(0)));
  GravarFormaEmissao(forma, Conf().Geral(), monitor);
}

// The CT-e is loaded (for the next command, as before), but no text file is written, nor any
// file under the name given: the name of a file that is not there is no answer to give.
void ComandoCTe::CTeToTxt() {
  lista.Clear();
  std::string arquivo;
  monitor.CarregarDFe(P(0), arquivo, TDFeCarregar::tDFeCTe);
  throw EOrvoException("Nenhum arquivo TXT gravado: a conversão do CT-e para TXT não está disponível");
}

}  // namespace

void ProcessarComandoCTe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TGuardaPastaDeTrabalho pasta;
  ComandoCTe(cmd, monitor).Executar();
}

void RegistrarComandoCTe(TfrmOrvoNfeMonitor& monitor) {
  monitor.AdicionarParte(std::make_unique<TMonitorCTe>(monitor));
  // The console's test actions of the CT-e component.
  AdicionarAcoesTesteCTe(monitor);
  monitor.RegistrarExecutor("CTE", [&monitor](TOrvoNFeCTeCmd& cmd) { ProcessarComandoCTe(cmd, monitor); });
}

}  // namespace orvo::monitor
