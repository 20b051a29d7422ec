// monitor/mdfe/comando_mdfe.cpp — the MDFE commands: the method table; the document, sending
// and query commands with their answer sections; the cancellation and closing events; printing,
// PDF and e-mail; the settings, file and general commands.
#include "monitor/mdfe/comando_mdfe.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe.h"
#include "dfe/dfe_util.h"
#include "dfe/eventos_salvos.h"
#include "dfe/qzd_auxiliar.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/dfe_comum_proc.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "mdfe/manifestos.h"
#include "mdfe/mdfe_exceptions.h"
#include "mdfe/mdfe_damdfe_class.h"
#include "mdfe/mdfe_web_services.h"
#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_ret_env_evento.h"
#include "mdfe/model/mdfe_classes.h"
#include "mdfe/orvo_mdfe.h"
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
#include "monitor/mdfe/ini_mdfe.h"
#include "monitor/mdfe/acoes_teste_mdfe.h"
#include "monitor/mdfe/monitor_mdfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;
using namespace orvo::mdfe;
using orvo::foundation::EOrvoException;

// A date and time in the program's short-date and long-time form.
std::string DataHora(orvo::rtl::TDateTime valor) { return DataHoraDaResposta(valor); }
std::string Ambiente(orvo::dfe::TOrvoTipoAmbiente ambiente) { return AmbienteDaResposta(ambiente); }

using Protocolo = TProtocoloResposta;

// The authority's version (twice, as every MDFE answer carries it), environment, status and
// reason of a service's reply.
template <class Servico>
TRespostaSecoes& Situacao(TRespostaSecoes& resposta, const Servico& s, const std::string& motivo) {
  return CamposSituacao(resposta, s.verAplic, s.TpAmb, s.cStat, motivo);
}

// A protocol's section: the protocol's version, environment, status and reason, the reply's
// state, then the key, time, protocol number and digest.
void SecaoProtocolo(TRespostaSecoes& resposta, const std::string& nome, const Protocolo& p, int32_t cUF) {
  CamposSituacao(resposta.Secao(nome), p)
      .Campo("CUF", cUF)
      .Campo("chDFe", p.chDFe)
      .Campo("DhRecbto", DataHora(p.dhRecbto))
      .Campo("NProt", p.nProt)
      .Campo("DigVal", p.digVal);
}

// The "[RETORNO]" section of a receipt reply (the polling after a send, the receipt query).
TRespostaSecoes& SecaoRetorno(TRespostaSecoes& resposta, const TMDFeConsultaRecibo& s, const std::string& nRec) {
  return CamposRetornoRecibo(resposta.Secao("RETORNO"), s, s.TpAmb, nRec);
}

class ComandoMDFe {
 public:
  ComandoMDFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor)
      : cmd(cmd), monitor(monitor), mdfe(*ParteMDFe(monitor).ComponenteMDFe), lista(mdfe.Manifestos()) {}

  void Executar();

 private:
  std::string P(int i) const { return cmd.Params(i); }
  TConfiguracoesMDFe& Conf() { return mdfe.Configuracoes(); }
  std::string PastaSalvar() { return Conf().Arquivos().PathSalvar(); }
  void Responder(std::string texto) { cmd.SetResposta(std::move(texto)); }

  void CarregarArquivo(const std::string& arquivo);
  void Carregar(const std::string& arquivo);
  void StatusServico();
  void Assinar();
  void Consultar();
  void EnviarArquivo();
  void Recibo();
  void Criar(bool responder_xml, bool enviar);
  void EnviarLote();
  void EnviarCriados(const std::string& lote, const std::string& imprimir);
  void AjustarImpressora(const std::string& impressora);

  void CancelarPorChave();
  void EventoDoArquivo(TOrvoTipoEvento tipo);
  TInfEvento& NovoEvento(TOrvoTipoEvento tipo);
  void EnviarEvento(int64_t lote, const std::string& secao, bool validar);
  void ImprimirDAMDFe();
  void ImprimirDAMDFePDF();
  // The folders the settings keep the manifest's events of kind `tipo` in, from its
  // authorisation (else issue) to today, under its issuer (PastasDosEventos).
  std::vector<std::string> PastasDoEvento(const TMDFe& m, TOrvoTipoEvento tipo);
  // Runs the print of the loaded manifest with the marks its kept events give the DAMDFE, for this
  // print alone: cancelled by a registered cancellation, closed by a registered closing. The
  // warnings of the kept events that did not read.
  std::string ImprimirComEventos(const std::function<void()>& imprimir);
  std::string GerarPDF(std::string& avisos);
  void EnviarEmail();
  void DefinirCertificado();
  void EsperarArquivo();
  TOrvoMDFeDAMDFeClass& DAMDFE() { return *ParteMDFe(monitor).DAMDFE; }

  TOrvoNFeCTeCmd& cmd;
  TfrmOrvoNfeMonitor& monitor;
  TOrvoMDFe& mdfe;
  TManifestos& lista;
};

void ComandoMDFe::Executar() {
  const std::string& m = cmd.Metodo();
  if (m == "statusservico") return StatusServico();
  if (m == "validarmdfe") {
    CarregarArquivo(P(0));
    return lista.Validar();
  }
  if (m == "assinarmdfe") return Assinar();
  if (m == "consultarmdfe") return Consultar();
  if (m == "enviarmdfe") return EnviarArquivo();
  if (m == "recibomdfe") return Recibo();
  if (m == "criarmdfe" || m == "criarmdfesefaz") return Criar(P(1) == "1", false);
  if (m == "adicionarmdfe" || m == "adicionarmdfesefaz") return Criar(false, false);
  if (m == "criarenviarmdfe" || m == "criarenviarmdfesefaz") return Criar(false, true);
  if (m == "enviarlotemdfe") return EnviarLote();
  if (m == "cancelarmdfeantigo") return CancelarPorChave();
  if (m == "cancelarmdfe") return EventoDoArquivo(TOrvoTipoEvento::teCancelamento);
  if (m == "encerrarmdfe") return EventoDoArquivo(TOrvoTipoEvento::teEncerramento);
  if (m == "imprimirdamdfe") return ImprimirDAMDFe();
  if (m == "imprimirdamdfepdf") return ImprimirDAMDFePDF();
  if (m == "enviaremail") return EnviarEmail();
  if (m == "setcertificado") return DefinirCertificado();
  if (m == "setambiente") return DefinirAmbienteDFe(P(0), Conf(), monitor);
  if (m == "setformaemissao") return DefinirFormaEmissao(P(0), Conf().Geral(), monitor);
  if (m == "lermdfe") {
    try {
      return Responder(GerarIniDoMDFe(P(0), mdfe));
    } catch (const std::exception& e) {
      throw EOrvoException(std::string("Erro ao gerar INI do MDFe.\r\n") + e.what());
    }
  }
  if (m == "mdfetotxt") {
    // The manifest is loaded (for the next command, as before), but no text file is written: that
    // is no success to answer.
    CarregarArquivo(P(0));
    throw EOrvoException("Nenhum arquivo TXT gravado: a conversão do MDF-e para TXT não está disponível");
  }
  if (m == "savetofile") return GravarTextoEmArquivo(P(0), P(1));
  if (m == "loadfromfile") return EsperarArquivo();
  if (m == "fileexists") return ConferirArquivoExiste(P(0));
  if (m == "lerini") return monitor.LerIni();
  // The general commands of the monitor that this object takes too (not its version probes).
  if (m == "restaurar" || m == "ocultar" || m == "encerrarmonitor" || m == "ativo" || EhPalavraDeEncerramento(m)) {
    ExecutarComandoGeral(cmd, monitor);
    return;
  }
  // Names this object takes and does nothing for: the voiding, the register query, the
  // certificate's expiry and the key are not done for an MDF-e, and an empty answer would tell a
  // point-of-sale program that they were.
  if (m == "inutilizarmdfe" || m == "consultacadastro" || m == "certificadodatavencimento" || m == "gerarchave")
    throw EOrvoException("Comando não disponível para o MDF-e, nada foi feito (" + cmd.Comando() + ")");
  throw EOrvoException("Comando inválido (" + cmd.Comando() + ")");
}

// A plain file: the list emptied, then the file loaded as it is (no XML generated again).
void ComandoMDFe::CarregarArquivo(const std::string& arquivo) {
  lista.Clear();
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo " + arquivo + " não encontrado.");
  Carregar(arquivo);
}

// The list emptied and the file loaded as it is. A file that holds no MDF-e fails, so that no
// command goes on with an empty list as if it had one (a validation would pass, a print or
// an event find nothing). A missing file fails with the reader's own message.
void ComandoMDFe::Carregar(const std::string& arquivo) {
  lista.Clear();
  if (!lista.LoadFromFile(arquivo, false) || lista.Count() == 0)
    throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeMDFe, arquivo));
}

// A service that is not in operation (paused, stopped, refusing the query) is no success: its
// reason and its status block are the error's text.
void ComandoMDFe::StatusServico() {
  TMDFeStatusServico& s = mdfe.WebServices().StatusServico();
  const bool emOperacao = s.Executar();
  const std::string resposta = RespostaStatusServico(s.Msg(), s, s.TMed);
  if (!emOperacao) throw EOrvoException(resposta);
  Responder(resposta);
}

// Signs with saving on (the save folder falls back to "Logs" when saving was off), then puts
// the saving back as it was.
void ComandoMDFe::Assinar() {
  CarregarArquivo(P(0));
  bool& salvar = Conf().Geral().Salvar;
  const bool salvava = salvar;
  UsarPastaLogsSeNaoSalva(Conf());
  salvar = true;
  try {
    lista.Assinar();
  } catch (...) {
    salvar = salvava;
    throw;
  }
  salvar = salvava;
  TManifesto& m = *lista.Items(0);
  if (!m.NomeArq().empty()) return Responder(m.NomeArq());
  std::string id = m.MDFe().infMDFe.Id;
  if (orvo::rtl::Utf8UpperCase(id.substr(0, 4)) == "MDFE") id.erase(0, 4);
  Responder(PastaSalvar() + id + "-mdfe.xml");
}

void ComandoMDFe::Consultar() {
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  const std::string parametro = P(0);
  // A copy under the save folder wins over the same name as a path.
  const std::string salvo = PastaSalvar() + parametro;
  if (ArquivoExiste(salvo) || ArquivoExiste(parametro)) {
    Carregar(ArquivoExiste(salvo) ? salvo : parametro);
    consulta.SetMDFeChave(lista.Items(0)->NumID());
  } else {
    if (!orvo::dfe::ConferirChaveAcesso("NFe" + parametro)) throw EOrvoException("Chave " + parametro + " inválida.");
    // A manifest of that key still held from a send the authority refused (the same manifest
    // sent again after its authorisation) is not the document the authority holds: the query
    // compares, and brings up to date, the authorised manifest kept in the save folder, or none.
    if (const TManifesto* recusado = ManifestoDaChave(lista, parametro); recusado != nullptr && !recusado->Processado()) {
      lista.Clear();
      const std::string autorizado = PastaSalvar() + parametro + "-mdfe.xml";
      if (ArquivoExiste(autorizado) && orvo::dfe::DocumentoDecidido(orvo::foundation::LerArquivoInteiro(autorizado)))
        Carregar(autorizado);
    }
    consulta.SetMDFeChave(parametro);
  }
  try {
    consulta.Executar();
    TRespostaSecoes resposta(consulta.Msg());
    Responder(Situacao(resposta.Secao("CONSULTA"), consulta, consulta.XMotivo())
                  .Campo("CUF", consulta.cUF)
                  .Campo("ChMDFe", consulta.MDFeChave())
                  .Campo("DhRecbto", DataHora(consulta.DhRecbto()))
                  .Campo("NProt", consulta.Protocolo())
                  .Campo("DigVal", consulta.protMDFe().digVal)
                  .Fim());
  } catch (const std::exception& e) {
    // The service's reason, led by the cause when the failure was not the service's refusal: a
    // document whose digest is not the authorised one is never answered with the authorisation's
    // text alone, and a query that got no reply is never answered empty.
    const std::string motivo = consulta.Msg();
    const std::string causa = e.what();
    if (causa.empty() || motivo.find(causa) != std::string::npos) throw EOrvoException(motivo);
    if (orvo::rtl::Trim(motivo).empty()) throw EOrvoException(causa);
    throw EOrvoException(causa + " Resposta do serviço: " + motivo);
  }
}

void ComandoMDFe::AjustarImpressora(const std::string& impressora) {
  if (TOrvoMDFeDAMDFeClass* damdfe = mdfe.DAMDFE()) damdfe->Impressora = impressora;
}

void ComandoMDFe::EnviarArquivo() {
  CarregarArquivo(P(0));
  lista.GerarMDFe();
  lista.Validar();
  TWebServices& ws = mdfe.WebServices();
  if (!ws.StatusServico().Executar()) throw EOrvoException(ws.StatusServico().Msg());

  TMDFeRecepcao& envio = ws.Enviar();
  envio.SetLote(LoteDoParametro(P(1)));
  envio.Sincrono = true;
  envio.Executar();
  TRespostaSecoes resposta(envio.Msg());
  Situacao(resposta.Secao("ENVIO"), envio, envio.xMotivo)
      .Campo("CUF", envio.cUF)
      .Campo("NRec", envio.Recibo())
      .Campo("DhRecbto", DataHora(envio.dhRecbto))
      .Campo("TMed", envio.TMed);

  // The authority answers an MDF-e synchronously: with no receipt there is none to poll, and
  // the protocol is already in the manifest. A receipt, when one comes, is polled.
  TMDFeRetRecepcao& retorno = ws.Retorno();
  std::vector<Protocolo> protocolos;
  std::string nRec;
  int32_t cUF = 0;
  if (envio.Recibo().empty()) {
    retorno.TomarResultado(envio);
    cUF = envio.cUF;
    for (int i = 0; i < lista.Count(); ++i) {
      const orvo::dfe::TProcDFe& proc = lista.Items(i)->MDFe().procMDFe;
      if (!proc.chDFe.empty()) protocolos.push_back(ProtocoloDaResposta(proc));
    }
  } else {
    retorno.SetRecibo(envio.Recibo());
    retorno.Executar();
    nRec = retorno.MDFeRetorno().nRec;
    cUF = retorno.MDFeRetorno().cUF;
    for (const auto* p : retorno.MDFeRetorno().ProtDFe()) protocolos.push_back(ProtocoloDaResposta(*p));
  }
  // The polling's message is the section's "Msg=", never a line of its own after "[ENVIO]".
  SecaoRetorno(resposta, retorno, nRec).Campo("Msg", retorno.Msg());
  std::string falha_impressao;
  for (size_t i = 0; i < protocolos.size(); ++i) {
    const Protocolo& p = protocolos[i];
    TManifesto* m = ManifestoDaChave(lista, p.chDFe);
    if (m != nullptr) SecaoProtocolo(resposta, "MDFe" + std::to_string(m->MDFe().Ide.nMDF), p, cUF);
    AjustarImpressora(P(4).empty() ? monitor.Controles.cbxImpressora : P(4));
    if (static_cast<int>(i) < lista.Count() && lista.Items(static_cast<int>(i))->Confirmado() && P(3) == "1")
      falha_impressao += ImprimirAposAutorizacao([&] { lista.Imprimir(); });
  }
  Responder(resposta.Fim() + falha_impressao);
}

void ComandoMDFe::Recibo() {
  TMDFeRecibo& recibo = mdfe.WebServices().Recibo();
  recibo.SetRecibo(P(0));
  if (!recibo.Executar()) throw EOrvoException(recibo.xMotivo);
  auto& protocolos = recibo.MDFeRetorno().ProtDFe();
  const orvo::dfe::TProtDFeCollectionItem* primeiro = protocolos.Count() > 0 ? protocolos.Items(0) : nullptr;
  TRespostaSecoes resposta(recibo.Msg());
  SecaoRetorno(resposta, recibo, recibo.Recibo())
      .Campo("chDFe", primeiro ? primeiro->chDFe : "")
      .Campo("NProt", primeiro ? primeiro->nProt : "")
      .Campo("MotivoMDFe", primeiro ? primeiro->xMotivo : "");
  for (const auto* p : protocolos) {
    // Named by the MDF-e number in the key (its characters 26 to 34).
    const std::string numero = p->chDFe.size() >= 25 ? p->chDFe.substr(25, 9) : std::string();
    SecaoProtocolo(resposta, "MDFe" + std::to_string(orvo::rtl::StrToInt(numero)), ProtocoloDaResposta(*p),
                   recibo.MDFeRetorno().cUF);
  }
  if (Conf().Geral().Salvar) resposta.CampoFinal("Arquivo", PastaSalvar() + P(0) + "-pro-rec.xml");
  Responder(resposta.Fim());
}

void ComandoMDFe::Criar(bool responder_xml, bool enviar) {
  // Loaded once, with no manifest of an earlier command left behind if the form is refused.
  lista.Clear();
  orvo::rtl::TMemIniFile formulario;
  CarregarFormulario(P(0), formulario);
  ConferirSecaoDoFormulario(P(0), formulario, "MDFe", "ide");
  LerMDFeIni(formulario, mdfe);
  UsarPastaLogsSeNaoSalva(Conf());
  lista.GerarMDFe();
  TManifesto& m = *lista.Items(0);
  // Beside the processed MDF-e of that number, when there is one, never over it.
  lista.GravarXML(PastaSalvar() + m.NumID() + "-mdfe.xml");
  const std::string arquivo = m.NomeArq();
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Não foi possível criar o arquivo " + arquivo);
  std::string resposta = arquivo;
  if (responder_xml) {
    orvo::rtl::TStringList linhas;
    linhas.LoadFromFile(arquivo);
    resposta += "\r\n";
    for (int i = 0; i < linhas.Count(); ++i) resposta += linhas[i] + "\r\n";
  }
  Responder(resposta);
  if (enviar) EnviarCriados(LoteDoParametro(P(1), "2"), P(2));
}

void ComandoMDFe::EnviarLote() {
  const std::string lote = LoteDoParametro(P(0), "1");
  const std::string pasta = PastaDoNumeroDoLote(lote);
  if (!fs::is_directory(pasta)) throw EOrvoException("Diretório não encontrado:" + pasta);
  lista.Clear();
  // By name: the same batch always loads in the same order.
  const std::vector<std::string> arquivos = ArquivosDoLote(pasta, "-mdfe.xml");
  if (arquivos.empty()) throw EOrvoException("Não foi encontrada nenhuma nota para o Lote: " + P(0));
  for (const std::string& arquivo : arquivos) lista.LoadFromFile(arquivo, false);
  lista.GerarMDFe();
  EnviarCriados(lote, P(2));
}

// The send of the created or batched MDF-e in the batch `lote` (as LoteDoParametro read it):
// signed, validated and sent synchronously by the component, then answered by the send service
// and the first MDF-e's protocol.
void ComandoMDFe::EnviarCriados(const std::string& lote, const std::string& imprimir) {
  TMDFeRecepcao& envio = mdfe.WebServices().Enviar();
  envio.SetLote(lote);
  mdfe.Enviar(envio.Lote(), false, true);

  TManifesto& d = *lista.Items(0);
  const orvo::dfe::TProcDFe& proc = d.MDFe().procMDFe;
  const std::string chave = orvo::rtl::Trim(proc.chDFe);
  // The file the MDF-e was saved under ("-mdfe.xml", or its attempt's name beside a processed one).
  const std::string arquivo = d.NomeArq().empty() ? PastaSalvar() + d.NumID() + "-mdfe.xml" : d.NomeArq();
  TRespostaSecoes resposta(envio.Msg());
  const std::string autorizacao = Situacao(resposta.Secao("ENVIO"), envio, envio.xMotivo)
                .Campo("CUF", envio.cUF)
                .Campo("DhRecbto", DataHora(envio.dhRecbto))
                .Campo("TMed", envio.TMed)
                .Campo("Msg", envio.Msg())
                .Secao("RETORNO")
                .Campo("Versao", envio.verAplic)
                .Campo("TpAmb", Ambiente(envio.TpAmb))
                .Campo("VerAplic", envio.verAplic)
                .Campo("CStat", envio.cStat)
                .Campo("xMotivo", envio.xMotivo)
                .Campo("cUF", envio.cUF)
                .Campo("Msg", envio.Msg())
                .Secao("MDFe" + chave)
                .Campo("chDFe", chave)
                .Campo("DhRecbto", DataHora(envio.dhRecbto))
                .Campo("NProt", proc.nProt)
                .Campo("Arquivo", arquivo)
                .Fim();
  Responder(autorizacao);

  TOrvoMDFeDAMDFeClass* damdfe = mdfe.DAMDFE();
  const bool previa = damdfe != nullptr && damdfe->MostraPreview;
  if (imprimir == "1" && previa) monitor.Restaurar1Click();
  AjustarImpressora(monitor.Controles.cbxImpressora);
  if (d.Confirmado() && imprimir == "1") {
    const std::string falha_impressao = ImprimirAposAutorizacao([&] { lista.Imprimir(); });
    if (previa) monitor.Ocultar1Click();
    Responder(autorizacao + falha_impressao);
  }
}

// The event list emptied and one event added, dated now.
TInfEvento& ComandoMDFe::NovoEvento(TOrvoTipoEvento tipo) {
  TEventoMDFe& eventos = mdfe.EventoMDFe();
  eventos.Evento.Clear();
  TInfEvento& evento = eventos.Evento.New()->InfEvento;
  evento.dhEvento = orvo::rtl::Now();
  evento.tpEvento = tipo;
  return evento;
}

// Cancellation by key alone: the key's situation is queried for its protocol, then the event
// goes out. No document is involved, so the document list is emptied first: a document left
// by an earlier command would otherwise make the component refuse the event as one for a
// document not loaded.
void ComandoMDFe::CancelarPorChave() {
  const std::string chave = P(0);
  if (!orvo::dfe::ConferirChaveAcesso("NFe" + chave)) throw EOrvoException("Chave " + chave + " inválida.");
  // No batch number sends batch 1; one that is no number is refused before anything goes.
  const int32_t lote = orvo::rtl::Trim(P(3)).empty() ? 1 : orvo::foundation::InteiroDoParametro(P(3), "4 (lote)");
  lista.Clear();
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  consulta.SetMDFeChave(chave);
  if (!consulta.Executar()) throw EOrvoException(consulta.Msg());

  const std::string consultada = consulta.MDFeChave();
  TInfEvento& evento = NovoEvento(TOrvoTipoEvento::teCancelamento);
  const std::string cnpj = P(2);
  if (orvo::rtl::Trim(cnpj).empty()) {
    // The issuer's CNPJ inside the key: its characters 7 to 20.
    evento.CNPJCPF = consultada.size() > 6 ? consultada.substr(6, 14) : std::string();
  } else {
    if (!orvo::dfe::ConferirCNPJ(cnpj)) throw EOrvoException("CNPJ " + cnpj + " inválido.");
    evento.CNPJCPF = cnpj;
  }
  int32_t cOrgao = 0;
  if (!orvo::rtl::TryStrToInt(consultada.substr(0, 2), cOrgao)) cOrgao = 0;
  evento.SetcOrgao(cOrgao);
  evento.chMDFe = consultada;
  evento.detEvento.nProt = consulta.Protocolo();
  evento.detEvento.xJust = P(1);
  EnviarEvento(lote, "CANCELAMENTO", false);
}

// The cancellation and the closing of an authorised MDF-e's file: the issuer, state, city and
// key from the document (its own key, never the one its protocol names: a file whose protocol is
// of another manifest must not close or cancel that one), the protocol from the authority's
// situation of that key.
void ComandoMDFe::EventoDoArquivo(TOrvoTipoEvento tipo) {
  Carregar(P(0));
  const TMDFe& d = lista.Items(0)->MDFe();
  const std::string chave = lista.Items(0)->NumID();
  TMDFeConsulta& consulta = mdfe.WebServices().Consulta();
  consulta.SetMDFeChave(chave);
  if (!consulta.Executar()) throw EOrvoException(consulta.Msg());

  TInfEvento& evento = NovoEvento(tipo);
  evento.CNPJCPF = d.emit.CNPJCPF;
  evento.SetcOrgao(d.Ide.cUF);
  evento.chMDFe = chave;
  evento.detEvento.nProt = consulta.Protocolo();
  // The closing is dated today, in the issuer's state and city.
  evento.detEvento.dtEnc = orvo::rtl::Now();
  evento.detEvento.cUF = d.Ide.cUF;
  evento.detEvento.cMun = d.emit.enderEmit.cMun;
  if (tipo == TOrvoTipoEvento::teCancelamento) evento.detEvento.xJust = P(1);
  EnviarEvento(1, tipo == TOrvoTipoEvento::teCancelamento ? "CANCELAMENTO" : "ENCERRAMENTO",
               tipo == TOrvoTipoEvento::teEncerramento);
}

// Sends the one event (the document list validated first for a closing) and answers the
// authority's reply in the section. A failure is told by the reply's reason; when no reply
// came, there is none, and the failure's own message is told instead (the cause is logged
// whenever the reason replaces it).
void ComandoMDFe::EnviarEvento(int64_t lote, const std::string& secao, bool validar) {
  // A list that does not validate sends nothing: its own failure is the answer.
  if (validar) lista.Validar();
  TMDFeEnvEvento& envio = mdfe.WebServices().EnvEvento();
  try {
    mdfe.EnviarEvento(lote);
    TRetEventoMDFe& retorno = envio.EventoRetorno();
    if (retorno.retEvento.Count() == 0) throw EOrvoException("Nenhum retorno do evento");
    const TRetInfEvento& r = retorno.retEvento.Items(0)->RetInfEvento;
    TRespostaSecoes resposta(retorno.xMotivo);
    Responder(CamposRetornoEvento(resposta.Secao(secao), r, "ChMDFe", r.chMDFe).Fim());
  } catch (const std::exception& e) {
    const std::string motivo = envio.EventoRetorno().xMotivo;
    if (motivo.empty()) throw EOrvoException(e.what());
    if (motivo != e.what()) monitor.RegistrarAviso("Evento do MDFe: " + std::string(e.what()));
    throw EOrvoException(motivo);
  }
}

// "imprimirdamdfe": the file, or the same name under the save folder, printed on the printer
// and copies of the parameters (else of the settings), with the protocol given (else the one
// the last print had).
void ComandoMDFe::ImprimirDAMDFe() {
  AdiarImpressoesDoComando();
  TOrvoMDFeDAMDFeClass& damdfe = DAMDFE();
  // Copies given, or those of the settings, that are no number are refused before anything is
  // shown or loaded.
  const int32_t copias = CopiasDoComando(P(2), "3 (cópias)", monitor.Controles);
  const bool previa = damdfe.MostraPreview;
  if (previa) monitor.Restaurar1Click();
  lista.Clear();
  Carregar(ResolverArquivoDocumento(P(0), PastaSalvar()));
  damdfe.Impressora = P(1).empty() ? monitor.Controles.cbxImpressora : P(1);
  damdfe.SetNumCopias(copias);
  // The protocol given is this print's only: without one the manifest's own prints, never the
  // one an earlier command gave for another manifest.
  damdfe.Protocolo = P(3);
  const std::string avisos = ImprimirComEventos([&] { lista.Imprimir(); });
  Responder("DAMDFe Impresso com sucesso" + avisos);
  if (previa) monitor.Ocultar1Click();
}

std::vector<std::string> ComandoMDFe::PastasDoEvento(const TMDFe& m, TOrvoTipoEvento tipo) {
  TArquivosConfMDFe& arquivos = Conf().Arquivos();
  const std::string emitente = orvo::dfe::CNPJCPFDaChave(orvo::foundation::FiltrarDigitos(m.infMDFe.Id));
  return orvo::dfe::PastasDosEventos(
      m.procMDFe.dhRecbto > 0 ? m.procMDFe.dhRecbto : m.Ide.dhEmi,
      [&](orvo::rtl::TDateTime dia) { return arquivos.GetPathEvento(tipo, emitente, "", dia); });
}

std::string ComandoMDFe::ImprimirComEventos(const std::function<void()>& imprimir) {
  const TMDFe& m = lista.Items(0)->MDFe();
  const std::string chave = orvo::foundation::FiltrarDigitos(m.infMDFe.Id);
  const orvo::dfe::TArquivoDeEvento arquivo{"-procEventoMDFe.xml", "retEventoMDFe", "chMDFe"};
  const std::vector<std::string> pastas = PastasDoEvento(m, TOrvoTipoEvento::teCancelamento);
  const orvo::dfe::TEventoSalvo cancelamento = orvo::dfe::EventoSalvo(pastas, chave, arquivo, "110111", {"135", "155"});
  // Without the event's name in the folder, the closing lies in the cancellation's folders.
  const orvo::dfe::TEventoSalvo encerramento = orvo::dfe::EventoSalvo(
      Conf().Arquivos().AdicionarLiteral ? PastasDoEvento(m, TOrvoTipoEvento::teEncerramento) : pastas, chave, arquivo,
      "110112", {"135"});
  TOrvoMDFeDAMDFeClass& damdfe = DAMDFE();
  {
    const TMarcaDaImpressao cancelada(damdfe.Cancelada, cancelamento.Registrado);
    const TMarcaDaImpressao encerrado(damdfe.Encerrado, encerramento.Registrado);
    imprimir();
  }
  const std::string documento = "MDF-e " + lista.Items(0)->NumID();
  return AvisosDosEventosIlegiveis(monitor, cancelamento, documento) +
         AvisosDosEventosIlegiveis(monitor, encerramento, documento);
}

// The DAMDFE's PDF of the loaded MDF-e: its path (PathPDF + key + "-mdfe.pdf"). A manifest the
// form refuses (an observation longer than its box) answers the refusal itself; whatever else
// fails becomes "Erro ao criar o arquivo PDF", the cause logged.
std::string ComandoMDFe::GerarPDF(std::string& avisos) {
  try {
    avisos = ImprimirComEventos([&] { lista.ImprimirPDF(); });
    return DAMDFE().PathPDF() + lista.Items(0)->NumID() + "-mdfe.pdf";
  } catch (const orvo::mdfe::EOrvoMDFeObservacaoDemais&) {
    throw;
  } catch (const std::exception& e) {
    monitor.RegistrarAviso(std::string("Erro ao criar o arquivo PDF: ") + e.what());
    throw EOrvoException("Erro ao criar o arquivo PDF");
  }
}

void ComandoMDFe::ImprimirDAMDFePDF() {
  CarregarArquivo(P(0));
  DAMDFE().Protocolo = P(1);  // this PDF's only, as the print's
  std::string avisos;
  const std::string pdf = GerarPDF(avisos);
  Responder("Arquivo criado em: " + pdf + avisos);
}

// "enviaremail": to the recipient of parameter 0, with the subject and message of the e-mail
// settings, the MDF-e's XML attached and, with parameter 2 "1", its DAMDFE's PDF. The settings'
// second transport choice answers "Email enviado com sucesso", the first answers empty.
void ComandoMDFe::EnviarEmail() {
  lista.Clear();
  const std::string xml = ResolverArquivoDocumento(P(1), PastaSalvar());
  Carregar(xml);
  DAMDFE().Protocolo.clear();  // the manifest's own protocol on the PDF
  std::string avisos;
  const std::string pdf = P(2) == "1" ? GerarPDF(avisos) : std::string();
  const TControlesConfiguracao& c = monitor.Controles;
  try {
    EnviarEmailSMTP(monitor, P(0), c.edtEmailAssunto, {xml, pdf}, &c.mmEmailMsg);
  } catch (const std::exception& e) {
    throw EOrvoException(std::string("Erro ao enviar email\r\n") + e.what());
  }
  Responder((c.rgEmailTipoEnvio == 1 ? "Email enviado com sucesso" : "") + avisos);
}

// "setcertificado": the certificate's serial number and password for the MDF-e component. The
// serial is shown in the settings' serial field and saved; the password stays in the
// component, scrambled in memory, and is never written to the settings file.
void ComandoMDFe::DefinirCertificado() {
  ConferirCertificadoInformado(P(0));
  TAlteracaoDaConfiguracao alteracao(monitor);
  monitor.Controles.edtNumSerie = P(0);
  alteracao.Salvar();
  // The component takes the certificate once the settings hold its serial: a refused save
  // leaves it as it was.
  auto& certificados = Conf().Certificados();
  certificados.SetNumeroSerie(P(0));
  // As the settings give it to every component: the UTF-8 text (see AplicarCertificadoDFe).
  certificados.SetSenha(P(1));
}

void ComandoMDFe::EsperarArquivo() {
  std::string texto;
  if (!EsperarTextoDoArquivo(P(0), P(1), texto, ParteMDFe(monitor).Dormir))
    throw EOrvoException("Arquivo " + P(0) + " não encontrado");
  Responder(texto);
}

}  // namespace

void ProcessarComandoMDFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TGuardaPastaDeTrabalho pasta;
  ComandoMDFe(cmd, monitor).Executar();
}

void RegistrarComandoMDFe(TfrmOrvoNfeMonitor& monitor) {
  monitor.AdicionarParte(std::make_unique<TMonitorMDFe>(monitor));
  // The console's test actions of the MDF-e component.
  AdicionarAcoesTesteMDFe(monitor);
  monitor.RegistrarExecutor("MDFE", [&monitor](TOrvoNFeCTeCmd& cmd) { ProcessarComandoMDFe(cmd, monitor); });
}

}  // namespace orvo::monitor
