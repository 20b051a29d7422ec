#include "monitor/nfe/comandos_nfe_envio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dfe/dfe_report.h"
#include "dfe/qzd_conversao.h"
#include "dfe/xml/qzd_ret_cons_reci_dfe.h"
#include "dfe/xml/xml_document.h"
#include "foundation/base.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "legacy_readers/qzd_nfe_rtxt.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/lotes.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/core/resposta_secoes.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/comandos_nfe_consulta.h"
#include "monitor/nfe/comandos_nfe_impressao.h"
#include "monitor/nfe/leitor_ini_nfe.h"
#include "monitor/nfe/monitor_nfe.h"
#include "monitor/nfe/registro_nfe.h"
#include "monitor/nfe/respostas_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/danfe_nfe_base.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/nfe_web_services.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;
using orvo::foundation::EOrvoException;
using orvo::nfe::NotaFiscal;
using orvo::nfe::TNotasFiscais;

constexpr const char* kQuebra = "\r\n";

// The authority's codes of a duplicate: the same NF-e sent again, and another key with the
// number of one it holds.
constexpr int32_t kDuplicidadeDaMesmaNFe = 204;
constexpr int32_t kDuplicidadeComOutraChave = 539;

// A rejection: every code from 200 up but the denials of use (301 to 303), which keep the
// number taken.
bool Rejeitada(int32_t cStat) { return cStat >= 200 && (cStat < 301 || cStat > 303); }

bool EmContingencia(TfrmOrvoNfeMonitor& monitor) {
  return ParteNFe(monitor).ConfiguracoesNFe().Geral().FormaEmissao == orvo::dfe::TOrvoTipoEmissao::teContingencia;
}

// The emission forms each model may be issued in: the NFC-e normally or offline (9); the NF-e
// in any form but the NFC-e's offline one. A document in another form would be built, signed
// and refused by its own schema or by the authority; it is refused before it is built.
void ConferirFormaDeEmissao(const orvo::nfe::TNFe& nfe) {
  using orvo::dfe::TOrvoTipoEmissao;
  const TOrvoTipoEmissao forma = nfe.Ide.tpEmis;
  const bool permitida = nfe.Ide.modelo == 65 ? forma == TOrvoTipoEmissao::teNormal || forma == TOrvoTipoEmissao::teOffLine
                                              : forma != TOrvoTipoEmissao::teOffLine;
  if (!permitida)
    throw EOrvoException("Forma de Emissão " + orvo::dfe::TipoEmissaoParaCodigo(forma) + " não permitida para o modelo " +
                         std::to_string(nfe.Ide.modelo) + (nfe.Ide.modelo == 65 ? " (NFC-e)." : " (NF-e)."));
}

bool EmitidaEmContingencia(const NotaFiscal& nota) {
  return nota.NFe().Ide.tpEmis != orvo::dfe::TOrvoTipoEmissao::teNormal;
}

// The printer of the NF-e component's attached DANFE component.
void DefinirImpressoraDoDANFE(TfrmOrvoNfeMonitor& monitor, const std::string& impressora) {
  if (auto* relatorio = dynamic_cast<orvo::dfe::TOrvoDFeReport*>(ParteNFe(monitor).ComponenteNFe->DANFE()))
    relatorio->Impressora = impressora;
}

// The copies setting; a setting that is no number fails the print, whose failure is told after
// the answer of the document already authorised.
int CopiasDoDANFE(const TfrmOrvoNfeMonitor& monitor) { return CopiasDaConfiguracao(monitor.Controles.edtNumCopia, "Copias"); }

// Fills the one document of the cleared list from the TXT layout: the text itself when it
// begins with "NOTAFISCAL" or "NOTA FISCAL" (exact case), otherwise the file it names.
void LerTXTNFe(const std::string& parametro, TfrmOrvoNfeMonitor& monitor) {
  const bool texto = parametro.starts_with("NOTAFISCAL") || parametro.starts_with("NOTA FISCAL");
  if (!texto && !ArquivoExiste(parametro))
    throw EOrvoException("Arquivo " + parametro + " não encontrado.");
  TNotasFiscais& notas = ParteNFe(monitor).ComponenteNFe->NotasFiscais();
  notas.Clear();
  orvo::legacy_readers::TNFeRTXT leitor(notas.Add()->NFe());
  if (texto)
    leitor.ConteudoArquivo.SetText(parametro);
  else
    leitor.CarregarArquivo(parametro);
  if (!leitor.LerTxt()) throw EOrvoException("Arquivo inválido!");
}

// The authorised NFC-e list on the receipt printer: attached to the NF-e component (it stays
// attached), on the first printer, with the preview setting, as many times as the copies
// setting says (read again before each copy).
void ImprimirNFCe(TfrmOrvoNfeMonitor& monitor) {
  CopiasDoDANFE(monitor);  // a setting that is no number fails before anything is shown
  orvo::nfe::TOrvoNFeDANFCEClass& danfce = *ParteNFe(monitor).OrvoNFeDANFCeFortes1;
  ParteNFe(monitor).ComponenteNFe->SetDANFE(&danfce);
  danfce.Impressora = monitor.Controles.cbxImpressora;
  danfce.MostraPreview = monitor.Controles.cbxMostrarPreview;
  if (danfce.MostraPreview) monitor.Restaurar1Click();
  for (int copia = 1; copia <= CopiasDoDANFE(monitor); ++copia) ParteNFe(monitor).ComponenteNFe->NotasFiscais().Imprimir();
  monitor.Ocultar1Click();
}

// What the in-flight register knows a document by.
struct TNumeroNFe {
  std::string cnpj, serie, id;
  int64_t numero = 0;
  int modelo = 0;
};

TNumeroNFe NumeroDa(const NotaFiscal& nota) {
  const orvo::nfe::TNFe& nfe = nota.NFe();
  return {nfe.Emit.CNPJCPF, std::to_string(nfe.Ide.serie), nfe.infNFe.ID, nfe.Ide.nNF, nfe.Ide.modelo};
}

// The first element named `nome` (whatever its prefix) in document order, or null.
const orvo::dfe::TOrvoXmlNode* ElementoPorNome(const orvo::dfe::TOrvoXmlNode& no, std::string_view nome) {
  if (no.LocalNameView() == nome) return &no;
  for (const orvo::dfe::TOrvoXmlNode* filho : no.Childrens())
    if (filho->NodeType() == orvo::dfe::TOrvoXmlNodeType::ntElement)
      if (const orvo::dfe::TOrvoXmlNode* achado = ElementoPorNome(*filho, nome)) return achado;
  return nullptr;
}

// One line per element, attribute and text under `no`, each with its path from infNFe, leaving
// out what a new build of the same form draws anew by itself: the Id (the key), the random code
// and its check digit, the moments of emission and exit, and the CSRT hash made from the key.
void Achatar(const orvo::dfe::TOrvoXmlNode& no, const std::string& caminho, std::vector<std::string>& linhas) {
  static constexpr std::string_view kRefeitos[] = {"infNFe/ide/cNF",    "infNFe/ide/cDV", "infNFe/ide/dhEmi",
                                                   "infNFe/ide/dhSaiEnt", "infNFe/infRespTec/hashCSRT"};
  if (std::find(std::begin(kRefeitos), std::end(kRefeitos), caminho) != std::end(kRefeitos)) return;
  linhas.push_back("<" + caminho);
  std::vector<std::string> atributos;
  for (const orvo::dfe::TOrvoXmlAttribute* a : no.Attributes())
    if (!(caminho == "infNFe" && a->Name() == "Id")) atributos.push_back("@" + a->Name() + "=" + a->Content());
  std::sort(atributos.begin(), atributos.end());
  linhas.insert(linhas.end(), atributos.begin(), atributos.end());
  for (const orvo::dfe::TOrvoXmlNode* filho : no.Childrens()) {
    if (filho->NodeType() == orvo::dfe::TOrvoXmlNodeType::ntElement)
      Achatar(*filho, caminho + "/" + filho->LocalName(), linhas);
    else if (filho->NodeType() == orvo::dfe::TOrvoXmlNodeType::ntText ||
             filho->NodeType() == orvo::dfe::TOrvoXmlNodeType::ntCData)
      linhas.push_back("=" + filho->Content());
  }
  linhas.push_back(">");
}

// The infNFe of the document, flattened; empty when the text is no XML or holds no infNFe.
std::vector<std::string> ConteudoDaNFe(std::string_view xml) {
  std::vector<std::string> linhas;
  orvo::dfe::TOrvoXmlDocument documento;
  try {
    documento.LoadFromXmlParaLeitura(xml);
  } catch (const orvo::dfe::EOrvoXmlException&) {
    return linhas;
  }
  const orvo::dfe::TOrvoXmlNode* inf = documento.Root() ? ElementoPorNome(*documento.Root(), "infNFe") : nullptr;
  if (inf) Achatar(*inf, "infNFe", linhas);
  return linhas;
}

}  // namespace

bool MesmaNFeEmOutraMontagem(std::string_view xml, std::string_view outro) {
  const std::vector<std::string> a = ConteudoDaNFe(xml);
  return !a.empty() && a == ConteudoDaNFe(outro);
}

namespace {

// The XML of the earlier attempt `id` (its infNFe Id, or the key alone) at the number of `nota`:
// its signed file in the save folder, where every send writes it, else its processed file in the
// documents folder; empty text when neither can be read.
std::string XMLDaTentativa(orvo::nfe::TOrvoNFe& componente, NotaFiscal& nota, const std::string& id) {
  const std::string nome = (id.starts_with("NFe") ? id.substr(3) : id) + "-nfe.xml";
  for (const std::string& arquivo :
       {nota.CalcularNomeArquivoCompleto(nome, componente.Configuracoes().Arquivos().PathSalvar()),
        nota.CalcularNomeArquivoCompleto(nome)}) {
    try {
      std::string conteudo = orvo::foundation::LerArquivoInteiro(arquivo);
      if (!conteudo.empty()) return conteudo;
    } catch (const std::exception&) {
    }
  }
  return std::string();
}

// The send of the loaded list, synchronously, in the batch `lote` (as LoteDoParametro read it), and
// its answer. `arquivo` is where the first document lies signed.
void EnviarNotas(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor, const std::string& lote,
                 const std::string& arquivo) {
  orvo::nfe::TOrvoNFe& componente = *ParteNFe(monitor).ComponenteNFe;
  TNotasFiscais& notas = componente.NotasFiscais();
  NotaFiscal& primeira = *notas.Items(0);
  const TNumeroNFe n = NumeroDa(primeira);
  const std::string chave = primeira.NumID();
  const bool contingencia = EmitidaEmContingencia(primeira);
  RegistrarNFeEmEnvio(monitor, n.cnpj, n.serie, n.numero, n.modelo, n.id);

  orvo::nfe::TNFeRecepcao& envio = componente.WebServices().Enviar();
  envio.SetLote(lote);
  envio.Sincrono = true;
  try {
    envio.Executar();
  } catch (const std::exception& e) {
    // A document issued in contingency exists whether the authority was reached or not: it
    // is queued to be sent when the service is back, and the caller learns its key and file
    // with the error.
    if (!contingencia) throw;
    GravarNFeContingencia(monitor, chave, arquivo);
    throw EOrvoException(std::string(e.what()) + kQuebra + "ChNFe=" + chave + kQuebra + "Arquivo=" + arquivo);
  }

  // The outcome is the authority's status code: the reason's text varies (accented or not).
  int32_t situacao = envio.cStat;
  std::string motivo = envio.xMotivo;
  std::string completa = RespostaEnvioCompleta({envio.Msg(), envio.Recibo()}, RetornoDoEnvio(envio), chave);
  if (envio.cStat == 103 && !orvo::rtl::Trim(envio.Recibo()).empty()) {
    // Taken for later processing although sent synchronously: the receipt is polled, its
    // answer follows the send's, and the document's own protocol decides the outcome.
    orvo::nfe::TNFeRetRecepcao& retorno = componente.WebServices().Retorno();
    retorno.SetRecibo(envio.Recibo());
    retorno.Executar();
    orvo::dfe::TRetConsReciDFe& ret = retorno.NFeRetorno();
    completa += RespostaRetornoLote(retorno.Msg(), ret);
    situacao = ret.cStat;
    for (int i = 0; i < ret.ProtDFe().Count(); ++i)
      if ("NFe" + ret.ProtDFe().Items(i)->chDFe == n.id) {
        situacao = ret.ProtDFe().Items(i)->cStat;
        motivo = ret.ProtDFe().Items(i)->xMotivo;
      }
  }
  if (RejeicaoPorDuplicidade(situacao)) {
    // The document was sent before: the same one (its own key), or an earlier attempt at the
    // number still in the register, authorised although its answer never reached the caller,
    // who gets that document's situation now.
    orvo::nfe::TNFeConsulta& consulta = componente.WebServices().Consulta();
    bool recusada = false;
    std::string anterior;
    try {
      ExcluirNFeEmEnvioPorChave(monitor, n.cnpj, n.serie, n.numero, n.id, n.modelo);
      anterior =
          situacao == kDuplicidadeDaMesmaNFe
              ? chave
              : orvo::rtl::Trim(ConsultarChaveEmEnvio(monitor, n.cnpj, n.serie, n.numero, n.modelo));
      if (anterior.empty()) {
        ExcluirNFeEmEnvio(monitor, n.cnpj, n.serie, n.numero, n.modelo);
        cmd.SetResposta(completa);
        return;
      }
      // Another key under the number is this document only when the earlier attempt holds the
      // same content (a new build of the same form draws a new code, so a new key); a changed
      // form, or an earlier attempt whose file cannot be read, was refused.
      recusada = situacao == kDuplicidadeComOutraChave &&
                 !MesmaNFeEmOutraMontagem(primeira.XML(), XMLDaTentativa(componente, primeira, anterior));
    } catch (const std::exception& e) {
      throw EOrvoException(consulta.Msg() + kQuebra + e.what());
    }
    if (recusada)
      throw EOrvoException(motivo + kQuebra + "CStat=" +
                           std::to_string(situacao) + kQuebra + "ChNFe=" + chave);
    try {
      notas.Clear();
      consulta.SetNFeChave(anterior);
      consulta.Executar();
      cmd.SetResposta(RespostaEnvioDuplicada({consulta.Msg(), consulta.NFeChave(), consulta.Protocolo()},
                                             RetornoDaConsulta(consulta)));
      if (EmContingencia(monitor)) GravarNFeContingencia(monitor, consulta.NFeChave());
    } catch (const std::exception& e) {
      throw EOrvoException(consulta.Msg() + kQuebra + e.what());
    }
    return;
  }
  cmd.SetResposta(completa);
  if (Rejeitada(situacao)) {
    ExcluirNFeEmEnvio(monitor, n.cnpj, n.serie, n.numero, n.modelo);
    return;
  }

  // Not rejected: the register keeps the row, so that a later duplicate finds this attempt.
  // A document issued in contingency and not authorised now (a paused service, a receipt to
  // wait for) is queued as well, to be sent when the service is back.
  if (EmContingencia(monitor) || (contingencia && !primeira.Confirmada())) GravarNFeContingencia(monitor, chave, arquivo);
  std::string resposta = cmd.Resposta();
  std::string falha_impressao;
  if (envio.Recibo().empty() && primeira.NFe().Ide.modelo != 55) {
    // An NFC-e answered at once (the answer named its key already); an NF-e is never printed here.
    DefinirImpressoraDoDANFE(monitor, monitor.Controles.cbxImpressora);
    falha_impressao = ImprimirAposAutorizacao([&] {
      if (primeira.Confirmada() && cmd.Params(2) == "1") ImprimirNFCe(monitor);
    });
  }
  if (notas.Count() > 0) resposta += SecaoNFeProcessada(notas.Items(0)->NFe());
  resposta += falha_impressao;
  cmd.SetResposta(resposta);
}

}  // namespace

bool RejeicaoPorDuplicidade(int32_t cStat) {
  return cStat == kDuplicidadeDaMesmaNFe || cStat == kDuplicidadeComOutraChave;
}

orvo::dfe::TretEnvDFe RetornoDoEnvio(orvo::nfe::TNFeRecepcao& envio) {
  orvo::dfe::TretEnvDFe ret;
  ret.versao = envio.versao;
  ret.tpAmb = envio.TpAmb;
  ret.verAplic = envio.verAplic;
  ret.cStat = envio.cStat;
  ret.xMotivo = envio.xMotivo;
  ret.cUF = envio.cUF;
  ret.infRec.nRec = envio.Recibo();
  ret.infRec.dhRecbto = envio.dhRecbto();
  ret.infRec.tMed = envio.TMed();
  return ret;
}

bool ExecutarCriarEnviarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const std::string& metodo = cmd.Metodo();
  const bool criar_so = metodo == "criarnfe" || metodo == "criarnfesefaz";
  const bool criar_enviar = metodo == "criarenviarnfe" || metodo == "criarenviarnfesefaz";
  const bool adicionar = metodo == "adicionarnfe" || metodo == "adicionarnfesefaz";
  const bool lote = metodo == "enviarlotenfe" || metodo == "enviardpecnfe";
  orvo::nfe::TOrvoNFe& componente = *ParteNFe(monitor).ComponenteNFe;
  TNotasFiscais& notas = componente.NotasFiscais();

  // The batch is known, or refused, before any form is read, document signed and written,
  // folder made or document registered as going out.
  const std::string numero_do_lote = adicionar || criar_enviar ? LoteDoParametro(cmd.Params(1), "2")
                                     : lote                    ? LoteDoParametro(cmd.Params(0), "1")
                                                               : std::string();
  const std::string pasta_do_lote = adicionar || lote ? PastaDoNumeroDoLote(numero_do_lote) : std::string();

  ParteNFe(monitor).ConfiguraDANFe();
  if (!lote) {
    if (metodo.ends_with("sefaz"))
      LerTXTNFe(cmd.Params(0), monitor);
    else
      LerIniNFe(cmd.Params(0), componente, monitor.Controles);
    ConferirFormaDeEmissao(notas.Items(0)->NFe());
  }

  std::string caminho, alertas;
  if (adicionar) {
    const std::string& pasta = pasta_do_lote;
    fs::create_directories(pasta);
    notas.GerarNFe();
    NotaFiscal& primeira = *notas.Items(0);
    alertas = primeira.Alertas();
    // Beside the authorised NF-e of that name, when there is one, never over it.
    primeira.GravarXML(pasta + "/" + primeira.NumID() + "-nfe.xml");
    caminho = primeira.NomeArq();
    if (!ArquivoExiste(caminho)) throw EOrvoException("Não foi possível criar o arquivo " + caminho);
  } else if (!lote) {
    UsarPastaLogsSeNaoSalva(monitor);
    // Signing writes the document from the form (once: a separate generation before it would
    // write every item twice).
    notas.Assinar();
    notas.Validar();
    NotaFiscal& primeira = *notas.Items(0);
    alertas = primeira.Alertas();
    const std::string pasta = componente.Configuracoes().Arquivos().PathSalvar();
    // The signed document is written where the answer says it is (the component itself saves
    // only processed documents): beside the authorised NF-e of that name, never over it.
    primeira.GravarXML(pasta + primeira.NumID() + "-nfe.xml");
    caminho = primeira.NomeArq();
  }

  std::string resposta = caminho;
  if (!alertas.empty()) resposta += kQuebra + std::string("Alertas:") + alertas;
  cmd.SetResposta(resposta);
  if (criar_so && cmd.Params(1) == "1") {
    orvo::rtl::TStringList linhas;
    linhas.LoadFromFile(caminho);
    resposta += kQuebra;
    for (const std::string& linha : linhas) resposta += linha + kQuebra;
    cmd.SetResposta(resposta);
  }
  if (criar_so || adicionar) return true;

  if (lote) {
    const std::string& pasta = pasta_do_lote;
    std::error_code erro;
    if (!fs::is_directory(pasta, erro)) throw EOrvoException("Diretório não encontrado:" + pasta);
    notas.Clear();
    // A file of the batch that holds no NF-e stops the batch naming it: none is sent without it.
    for (const std::string& arquivo : ArquivosDoLote(pasta, "-nfe.xml"))
      if (!notas.LoadFromFile(arquivo)) throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
    if (notas.Count() == 0) throw EOrvoException("Não foi encontrada nenhuma nota para o Lote: " + cmd.Params(0));
    for (int i = 0; i < notas.Count(); ++i) ConferirFormaDeEmissao(notas.Items(i)->NFe());
    notas.Assinar();
    notas.Validar();
    if (metodo == "enviardpecnfe") {
      DefinirImpressoraDoDANFE(monitor, monitor.Controles.cbxImpressora);
      cmd.SetResposta(std::string());
      return true;
    }
  }
  EnviarNotas(cmd, monitor, numero_do_lote, caminho);
  return true;
}

bool ExecutarEnviarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TOrvoNFe& componente = *ParteNFe(monitor).ComponenteNFe;
  TNotasFiscais& notas = componente.NotasFiscais();
  notas.Clear();
  const std::string arquivo = cmd.Params(0);
  if (!ArquivoExiste(arquivo)) throw EOrvoException("Arquivo " + arquivo + " não encontrado.");
  // A file that holds no NF-e is refused naming its root: an empty batch is never sent.
  if (!notas.LoadFromFile(arquivo)) throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
  notas.GerarNFe();

  orvo::nfe::TNFeRecepcao& envio = componente.WebServices().Enviar();
  // The command's own batch, whatever the third parameter: the send client is kept for the run
  // and would otherwise send the batch number of the command before.
  envio.SetLote(LoteDoParametro(cmd.Params(1)));
  envio.Sincrono = false;
  envio.Executar();
  std::string resposta = RespostaEnvio({envio.Msg(), envio.Recibo()}, RetornoDoEnvio(envio));

  bool protocolos = false;
  if (!envio.Recibo().empty()) {
    orvo::nfe::TNFeRetRecepcao& retorno = componente.WebServices().Retorno();
    retorno.SetRecibo(envio.Recibo());
    retorno.Executar();
    orvo::dfe::TRetConsReciDFe& ret = retorno.NFeRetorno();
    resposta += RespostaRetornoLote(retorno.Msg(), ret);
    for (int i = 0; i < ret.ProtDFe().Count(); ++i) {
      const orvo::dfe::TProtDFeCollectionItem& prot = *ret.ProtDFe().Items(i);
      for (int j = 0; j < notas.Count(); ++j) {
        if (notas.Items(j)->NFe().infNFe.ID != "NFe" + prot.chDFe) continue;
        resposta += SecaoNFeProtocolo(notas.Items(j)->NFe().Ide.nNF, prot, ret.cUF);
        break;
      }
    }
    protocolos = ret.ProtDFe().Count() > 0;
  }
  cmd.SetResposta(resposta);

  // The first document is printed once, whether the reply carried its protocol through the
  // receipt or the answer came without a receipt.
  if (envio.Recibo().empty() || protocolos) {
    ParteNFe(monitor).ConfiguraDANFe();
    const std::string impressora = cmd.Params(4);
    DefinirImpressoraDoDANFE(monitor, orvo::rtl::Trim(impressora).empty() ? monitor.Controles.cbxImpressora
                                                                           : impressora);
    if (notas.Count() > 0 && notas.Items(0)->Confirmada() && cmd.Params(3) == "1") {
      orvo::nfe::TOrvoDANFeNFeBase* danfe = ParteNFe(monitor).ComponenteNFe->DANFE();
      if (!danfe) {
        notas.Items(0)->Imprimir();
      } else {
        const TFormularioDaNota formulario(*danfe, monitor);
        notas.Items(0)->Imprimir();
      }
    }
  }
  return true;
}

bool ExecutarReciboNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TOrvoNFe& componente = *ParteNFe(monitor).ComponenteNFe;
  orvo::nfe::TNFeRecibo& recibo = componente.WebServices().Recibo();
  // A receipt is the service's number: anything else is refused before it is asked about.
  const std::string numero = orvo::rtl::Trim(cmd.Params(0));
  if (!orvo::foundation::ContemSoDigitos(numero))
    throw EOrvoException("Parâmetro 1 (recibo)=\"" + cmd.Params(0) + "\": não é um número inteiro");
  recibo.SetRecibo(numero);
  if (!recibo.Executar()) throw EOrvoException(recibo.xMotivo);
  orvo::dfe::TRetConsReciDFe& ret = recibo.NFeRetorno();
  std::string resposta = RespostaRetornoRecibo({recibo.Msg(), recibo.Recibo()}, ret);
  for (int i = 0; i < ret.ProtDFe().Count(); ++i) {
    const orvo::dfe::TProtDFeCollectionItem& prot = *ret.ProtDFe().Items(i);
    // The document number written in the key: positions 26 to 34.
    const std::string numero = prot.chDFe.size() >= 34 ? prot.chDFe.substr(25, 9) : std::string();
    resposta += SecaoNFeProtocolo(orvo::rtl::StrToInt(numero), prot, ret.cUF);
  }
  if (componente.Configuracoes().Geral().Salvar)
    resposta += "Arquivo=" + componente.Configuracoes().Arquivos().PathSalvar() + numero + "-pro-rec.xml";
  cmd.SetResposta(resposta);
  return true;
}

}  // namespace orvo::monitor
