#include "monitor/nfe/comandos_nfe_consulta.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_util.h"
#include "dfe/qzd_auxiliar.h"
#include "dfe/xml/dfe_comum_ret_cons_stat_serv.h"
#include "foundation/base.h"
#include "foundation/documents/validador.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_strings.h"
#include "monitor/core/carregar_dfe.h"
#include "monitor/core/nfe_monitor.h"
#include "monitor/nfe/comando_nfe.h"
#include "monitor/nfe/leitor_ini_evento.h"
#include "monitor/nfe/monitor_nfe.h"
#include "monitor/nfe/respostas_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/events/nfe_env_evento.h"
#include "nfe/events/nfe_ret_env_evento.h"
#include "nfe/messages/nfe_ret_cons_sit.h"
#include "nfe/messages/nfe_ret_inut.h"
#include "nfe/nfe_web_services.h"
#include "nfe/nfe_web_services_eventos.h"
#include "nfe/notas_fiscais.h"
#include "nfe/orvo_nfe.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

using orvo::dfe::TOrvoTipoEvento;
using orvo::foundation::EOrvoException;
using orvo::nfe::TInfEvento;
using orvo::nfe::TNFeConsulta;
using orvo::nfe::TOrvoNFe;
using orvo::nfe::TWebServices;

constexpr const char* kQuebra = "\r\n";

// Drops the marks a document is written with ("11.222.333/0001-81", "110.042.490.114").
std::string SemPontuacao(const std::string& texto) {
  std::string limpo;
  for (const char c : orvo::rtl::Trim(texto))
    if (c != '.' && c != '/' && c != '-' && c != ' ') limpo += c;
  return limpo;
}

// The CNPJ or CPF of a command's parameter (its `nome`, "2 (CNPJ ou CPF)"), its marks dropped and
// its letters in upper case: a CPF or a CNPJ (alphanumeric included) whose check digits hold.
// Anything else is refused naming the parameter, never cut or filled into another one.
std::string CNPJouCPFDoParametro(const std::string& valor, std::string_view nome) {
  if (orvo::rtl::Trim(valor).empty()) throw EOrvoException("Parâmetro " + std::string(nome) + " não informado");
  const std::string limpo = SemPontuacao(valor);
  const std::string documento = orvo::foundation::DocumentoValidoOuVazio(orvo::foundation::AlfanumericoMaiusculo(limpo));
  if (documento.empty() || documento.size() != limpo.size())
    throw EOrvoException("Parâmetro " + std::string(nome) + "=\"" + valor + "\": não é um CNPJ nem um CPF");
  return documento;
}

// A state registration of a command's parameter, its marks dropped: up to 14 letters (in upper
// case) and digits, with a digit.
std::string InscricaoEstadualDoParametro(const std::string& valor, std::string_view nome) {
  const std::string limpo = SemPontuacao(valor);
  const std::string inscricao = orvo::foundation::AlfanumericoMaiusculo(limpo);
  if (orvo::rtl::Trim(valor).empty()) throw EOrvoException("Parâmetro " + std::string(nome) + " não informado");
  if (inscricao.size() != limpo.size() || inscricao.size() > 14 ||
      inscricao.find_first_of("0123456789") == std::string::npos)
    throw EOrvoException("Parâmetro " + std::string(nome) + "=\"" + valor + "\": não é uma inscrição estadual");
  return inscricao;
}

// The last NSU a distribution query starts after: empty is 0 (from the beginning); a number of
// up to 15 digits; anything else is refused naming the parameter, never sent as 0.
std::string UltimoNSUDoParametro(const std::string& valor) {
  if (orvo::rtl::Trim(valor).empty()) return "0";
  const int64_t nsu = orvo::foundation::Inteiro64DoParametro(valor, "3 (último NSU)");
  if (nsu < 0 || nsu > 999999999999999)
    throw EOrvoException("Parâmetro 3 (último NSU)=\"" + valor + "\": fora de 0 a 999999999999999");
  return std::to_string(nsu);
}

TOrvoNFe& Componente(TfrmOrvoNfeMonitor& monitor) { return *ParteNFe(monitor).ComponenteNFe; }
TWebServices& Clientes(TfrmOrvoNfeMonitor& monitor) { return Componente(monitor).WebServices(); }

// Runs the step; a failure leaves as one message: what `prefixo` gives once the step has
// failed (a client's message or reason), a line break and the failure's own message; the
// failure's message alone when there is no prefix (no reply came, or it did not read).
template <class Prefixo, class Passo>
void ComPrefixoNaFalha(Prefixo prefixo, Passo passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    const std::string antes = prefixo();
    throw EOrvoException(antes.empty() ? std::string(e.what()) : antes + kQuebra + e.what());
  }
}

// The query client's answer: its message, key and protocol, the reply fields it kept, and the
// events the reply holds as registered for the document.
std::string RespostaDaConsulta(TNFeConsulta& consulta) {
  return RespostaConsulta({consulta.Msg(), consulta.NFeChave(), consulta.Protocolo()}, RetornoDaConsulta(consulta)) +
         SecoesEventosDaConsulta(consulta.procEventoNFe());
}

// Runs the query client on the key it holds and answers with what it kept, whatever the
// authority said.
void Consultar(TOrvoNFeCTeCmd& cmd, TNFeConsulta& consulta) {
  consulta.Executar();
  cmd.SetResposta(RespostaDaConsulta(consulta));
}

// The batch of the component with one new event, after the batch was emptied.
TInfEvento& LoteComUmEvento(TOrvoNFe& componente) {
  componente.EventoNFe().Evento.Clear();
  TInfEvento& evento = componente.EventoNFe().Evento.New()->InfEvento;
  evento.dhEvento = orvo::rtl::Now();
  return evento;
}

orvo::nfe::TRetEventoNFe& RespostaDoLote(TfrmOrvoNfeMonitor& monitor) {
  return Clientes(monitor).EnvEvento().EventoRetorno();
}

// The kind of the recipient's manifestation: "1" awareness, "2" not recognised, "3" not carried
// out, "4" or none the confirmation of the operation. Any other text is refused before anything is
// sent: taken for a confirmation, a typo would declare to the authority an operation the recipient
// never confirmed.
TOrvoTipoEvento TipoDeManifestacao(const std::string& tipo) {
  const std::string_view t = orvo::rtl::TrimView(tipo);
  if (t == "1") return TOrvoTipoEvento::teManifDestCiencia;
  if (t == "2") return TOrvoTipoEvento::teManifDestDesconhecimento;
  if (t == "3") return TOrvoTipoEvento::teManifDestOperNaoRealizada;
  if (t.empty() || t == "4") return TOrvoTipoEvento::teManifDestConfirmacao;
  throw EOrvoException("Parâmetro 3 (tipo de manifestação)=\"" + tipo + "\": não é um código da tabela");
}

}  // namespace

bool ComandoStatusServico(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNFeStatusServico& status = Clientes(monitor).StatusServico();
  // A refused service, or a reply that did not read, still answers with what the client kept.
  status.Executar();
  orvo::dfe::TRetConsStatServ ret;
  ret.versao = status.versao;
  ret.tpAmb = status.tpAmb;
  ret.verAplic = status.verAplic;
  ret.cStat = status.cStat;
  ret.xMotivo = status.xMotivo;
  ret.cUF = status.cUF;
  ret.dhRecbto = status.dhRecbto;
  ret.tMed = status.TMed;
  ret.dhRetorno = status.dhRetorno;
  ret.xObs = status.xObs;
  cmd.SetResposta(RespostaStatusServico(status.Msg(), ret));
  return true;
}

bool ComandoConsultarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TNFeConsulta& consulta = Clientes(monitor).Consulta();
  ComPrefixoNaFalha([&] { return consulta.Msg(); },
                    [&] {
                      Componente(monitor).NotasFiscais().Clear();
                      consulta.SetNFeChave(cmd.Params(0));
                      Consultar(cmd, consulta);
                    });
  return true;
}

bool ComandoConsultarNFeXML(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNotasFiscais& notas = Componente(monitor).NotasFiscais();
  TNFeConsulta& consulta = Clientes(monitor).Consulta();
  notas.Clear();
  const std::string parametro = cmd.Params(0);
  // Here the document under the save folder wins over a file of the same name elsewhere.
  const std::string salvo = ParteNFe(monitor).ConfiguracoesNFe().Arquivos().PathSalvar() + parametro;
  const bool existeSalvo = ArquivoExiste(salvo);
  if (!existeSalvo && !ArquivoExiste(parametro)) {
    if (!orvo::dfe::ConferirChaveAcesso("NFe" + parametro))
      throw EOrvoException("Chave " + parametro + " inválida.");
    consulta.SetNFeChave(parametro);
  } else {
    // A file that holds no NF-e (an event, a CT-e) is refused naming its root: nothing is asked
    // of the service about no key.
    const std::string arquivo = existeSalvo ? salvo : parametro;
    if (!notas.LoadFromFile(arquivo)) throw EOrvoException(MensagemErroArquivoComMotivo(TDFeCarregar::tDFeNFe, arquivo));
    consulta.SetNFeChave(notas.Items(0)->NumID());
  }
  ComPrefixoNaFalha([&] { return consulta.Msg(); }, [&] { Consultar(cmd, consulta); });
  return true;
}

bool ComandoCancelarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TOrvoNFe& componente = Componente(monitor);
  TNFeConsulta& consulta = Clientes(monitor).Consulta();
  componente.NotasFiscais().Clear();
  const std::string parametro = cmd.Params(0);
  if (!orvo::dfe::ConferirChaveAcesso("NFe" + parametro)) throw EOrvoException("Chave " + parametro + " inválida.");
  // An empty batch number sends batch 1; one that is no number is refused before anything goes.
  const int64_t lote = orvo::rtl::TrimView(cmd.Params(3)).empty()
                           ? 1
                           : orvo::foundation::Inteiro64DoParametro(cmd.Params(3), "4 (lote)");
  consulta.SetNFeChave(parametro);
  if (!consulta.Executar()) throw EOrvoException(consulta.Msg());

  const std::string& chave = consulta.NFeChave();  // 44 digits
  std::string cnpj = cmd.Params(2);
  if (orvo::rtl::TrimView(cnpj).empty())
    cnpj = chave.substr(6, 14);  // the issuer's CNPJ in the key
  else if (!orvo::dfe::ConferirCNPJ(cnpj))
    throw EOrvoException("CNPJ " + cnpj + " inválido.");
  int32_t orgao = 0;
  if (!orvo::rtl::TryStrToInt(chave.substr(0, 2), orgao)) orgao = 0;

  TInfEvento& evento = LoteComUmEvento(componente);
  evento.CNPJ = cnpj;
  evento.SetcOrgao(orgao);
  evento.tpEvento = TOrvoTipoEvento::teCancelamento;
  evento.chNFe = chave;
  evento.detEvento.nProt = consulta.Protocolo();
  evento.detEvento.xJust = cmd.Params(1);
  ComPrefixoNaFalha([&] { return RespostaDoLote(monitor).xMotivo; },
                    [&] {
                      componente.EnviarEvento(lote);
                      cmd.SetResposta(RespostaCancelamento(RespostaDoLote(monitor)));
                    });
  return true;
}

bool ComandoInutilizarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  using orvo::foundation::InteiroDoParametro;
  const int ano = InteiroDoParametro(cmd.Params(2), "3 (ano)");
  const int modelo = InteiroDoParametro(cmd.Params(3), "4 (modelo)");
  const int serie = InteiroDoParametro(cmd.Params(4), "5 (série)");
  const int inicial = InteiroDoParametro(cmd.Params(5), "6 (número inicial)");
  const int final = InteiroDoParametro(cmd.Params(6), "7 (número final)");
  TWebServices& clientes = Clientes(monitor);
  clientes.Inutiliza(cmd.Params(0), cmd.Params(1), ano, modelo, serie, inicial, final);
  orvo::nfe::TNFeInutilizacao& inut = clientes.Inutilizacao();
  orvo::nfe::TRetInutNFe ret;
  ret.versao = inut.versao;
  ret.tpAmb = inut.TpAmb;
  ret.verAplic = inut.verAplic;
  ret.cStat = inut.cStat;
  ret.xMotivo = inut.xMotivo;
  ret.cUF = inut.cUF;
  ret.dhRecbto = inut.dhRecbto;
  cmd.SetResposta(RespostaInutilizacao({inut.Msg(), inut.Protocolo}, ret));
  return true;
}

bool ComandoEnviarEvento(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TOrvoNFe& componente = Componente(monitor);
  cmd.SetResposta("");
  // The event goes by its own key: no NF-e an earlier command loaded stands for it.
  componente.NotasFiscais().Clear();
  componente.EventoNFe().Evento.Clear();
  LerIniEvento(cmd.Params(0), componente.EventoNFe(), cmd.Metodo() == "cartadecorrecao");
  componente.EnviarEvento(componente.EventoNFe().idLote);
  cmd.SetResposta(RespostaLoteEvento(RespostaDoLote(monitor)));
  return true;
}

bool ComandoManifestarNFe(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  TOrvoNFe& componente = Componente(monitor);
  componente.NotasFiscais().Clear();
  TInfEvento& evento = LoteComUmEvento(componente);
  evento.SetcOrgao(91);  // the national environment
  evento.CNPJ = cmd.Params(0);
  evento.chNFe = cmd.Params(1);
  evento.tpEvento = TipoDeManifestacao(cmd.Params(2));
  componente.EnviarEvento(orvo::dfe::SortearNumero(90000));
  cmd.SetResposta(RespostaManifestacao(RespostaDoLote(monitor)));
  return true;
}

bool ComandoPesquisarNFes(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const int uf = orvo::foundation::InteiroDoParametro(cmd.Params(0), "1 (código da UF)");
  const std::string documento = CNPJouCPFDoParametro(cmd.Params(1), "2 (CNPJ ou CPF)");
  Componente(monitor).DistribuicaoDFePorUltNSU(uf, documento, UltimoNSUDoParametro(cmd.Params(2)));
  cmd.SetResposta(RespostaDistribuicao(cmd.Comando(), Clientes(monitor).DistribuicaoDFe().retDistDFeInt()));
  return true;
}

bool ComandoBaixarXML(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  const int uf = orvo::foundation::InteiroDoParametro(cmd.Params(0), "1 (código da UF)");
  const std::string documento = CNPJouCPFDoParametro(cmd.Params(1), "2 (CNPJ ou CPF)");
  // Without a key the query would be one by NSU, answered with no document.
  const std::string chave = orvo::rtl::Trim(cmd.Params(2));
  if (chave.empty()) throw EOrvoException("Parâmetro 3 (chave) não informado");
  if (!orvo::dfe::ConferirSoDigitos(chave) || !orvo::dfe::ConferirChaveAcesso(chave))
    throw EOrvoException("Parâmetro 3 (chave)=\"" + cmd.Params(2) + "\": não é uma chave de acesso");
  Componente(monitor).DistribuicaoDFePorChaveNFe(uf, documento, chave);
  orvo::nfe::TDistribuicaoDFe& distribuicao = Clientes(monitor).DistribuicaoDFe();
  cmd.SetResposta(RespostaDownload(cmd.Comando(), distribuicao.NomeArq(), distribuicao.retDistDFeInt()));
  return true;
}

bool ComandoConsultaCadastro(TOrvoNFeCTeCmd& cmd, TfrmOrvoNfeMonitor& monitor) {
  orvo::nfe::TNFeConsultaCadastro& cadastro = Clientes(monitor).ConsultaCadastro();
  const std::string uf = orvo::rtl::Utf8UpperCase(orvo::rtl::Trim(cmd.Params(0)));
  if (orvo::foundation::SiglaUFParaCodigo(uf) == 0)
    throw EOrvoException("Parâmetro 1 (UF)=\"" + cmd.Params(0) + "\": não é a sigla de um estado");
  const bool inscricao = cmd.Params(2) == "1";
  const std::string documento = inscricao ? InscricaoEstadualDoParametro(cmd.Params(1), "2 (inscrição estadual)")
                                          : CNPJouCPFDoParametro(cmd.Params(1), "2 (CNPJ ou CPF)");
  // The client is kept for the run: the query is this command's document alone, never one the
  // command before left in it.
  cadastro.SetIE("");
  cadastro.SetCNPJ("");
  cadastro.SetCPF("");
  cadastro.UF = uf;
  if (inscricao)
    cadastro.SetIE(documento);
  else if (documento.size() == 11)
    cadastro.SetCPF(documento);
  else
    cadastro.SetCNPJ(documento);
  cadastro.Executar();  // a refused query still answers with its shape
  cmd.SetResposta(RespostaConsultaCadastro(cadastro.Msg(), cadastro.RetConsCad()));
  return true;
}

orvo::nfe::TRetConsSitNFe RetornoDaConsulta(orvo::nfe::TNFeConsulta& consulta) {
  orvo::nfe::TRetConsSitNFe ret(consulta.versao);
  ret.versao = consulta.versao;
  ret.tpAmb = consulta.TpAmb;
  ret.verAplic = consulta.verAplic;
  ret.cStat = consulta.cStat;
  ret.xMotivo = consulta.XMotivo();
  ret.cUF = consulta.cUF;
  ret.dhRecbto = consulta.DhRecbto();
  ret.protNFe.digVal = consulta.protNFe().digVal;
  return ret;
}

}  // namespace orvo::monitor
