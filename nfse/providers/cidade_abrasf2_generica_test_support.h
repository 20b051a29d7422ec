// nfse/providers/cidade_abrasf2_generica_test_support.h — one city of the local homologation
// service for every provider-version on the ABRASF 2.0x layout, each a row of data: the
// municipality the table gives that provider, the path of its operations on the shared loopback
// server, the carrier its client writes and reads (operation elements, namespaces, how the message
// and the answer are packed), the published schema its requests are checked against, which
// requests must carry signatures that verify, and the answers' namespaces. Every row issues the
// same way (NotasDaCidadeAbrasf2): each RPS of a synchronous batch, an asynchronous batch or a unit
// send issued once (issuer, number, series) as an NFS-e numbered after the last, an RPS issued
// before refused with the row's code, batches queried by protocol, NFS-e queried by RPS and by
// number range and cancelled once; what it issued kept in its records folder across restarts.
// Used by the local homologation service (`make sefaz-teste`) and its program tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/cidade_abrasf2_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

// The CNAE of the example RPS's service (development of software to order, 6201-5/01), for the
// cities whose schema requires one.
inline constexpr const char* kCnaeDesenvolvimentoDeSistemas = "6201501";

// How one provider-version's city takes each operation and answers it.
struct LinhaCidadeAbrasf2 {
  const char* provedor;    // the provider section of the municipality table ("Giss")
  const char* versao;      // the layout version ("2.04")
  const char* codigoIBGE;  // a municipality the built-in table gives that provider
  const char* nome;
  const char* uf;
  const char* registros;   // its records folder under sefaz-teste/
  const char* codigo;      // starts its verification codes and protocols
  const char* caminho;     // the path of its operations on the loopback server ("/giss/")
  // The operations it offers, by the table's key ("Recepcionar", "GerarNFSe"...).
  std::vector<std::string> operacoes;
  // The operation as the city reads it, given its path, the published schema and whether the
  // message must carry signatures that verify.
  std::function<OperacaoDaCidade(const OperacaoAbrasf2&, const std::string& caminho, const fs::path& esquema,
                                 bool assinada)>
      carregador;
  // The published schema of each operation's message (full path).
  std::function<fs::path(const std::string& chave)> esquema;
  // The operations whose message must carry signatures that verify.
  std::function<bool(const std::string& chave)> assinada;
  RespostasAbrasf2 respostas;
  Carga carga = Carga::Escapada;  // how the answer goes in the result element
  bool respostaSemDeclaracao = false;  // the answer without its XML declaration (inline answers)
  // The answer, without its declaration, escaped in an element of this name inside the result
  // element (Asten's "outputXML" in "return"; empty: the answer right in the result element).
  const char* respostaNoElemento = "";
  // The answer given without its root element, only the root's children (EloTech): the row's
  // operation names that element as its response element, right inside the SOAP Body.
  bool respostaSemRaiz = false;
  // The answer as the provider's client reads it (its dates in the provider's own form...); none:
  // as the layout writes it.
  std::function<std::string(const std::string&)> formaDaResposta = {};
  // The city is reached on the plain TLS port, without a client certificate (the provider sends none).
  bool semCertificado = false;
  // The web-service login the city knows (user, password), which its example RPS carries in [ide]
  // UsuarioWeb and SenhaWeb (empty: the form carries none).
  const char* usuarioWeb = "";
  const char* senhaWeb = "";
  // The service's CNAE its example RPS carries in [ser] CodigoCnae, where the city's schema
  // requires one in every RPS (empty: the form carries none).
  const char* codigoCnae = "";
  // Further keys of its provider section in the table ("HomNameSpace"...).
  std::map<std::string, std::string> extras = {};
  // The version, the addresses and the further keys in the municipality's own section instead of
  // the provider's, as the built-in table gives them for a municipality: another city of the same
  // provider on another version then keeps its own.
  bool noMunicipio = false;
  // The receipt's date and time (the moment received, Brasília time) in the strftime form the
  // provider's client reads.
  const char* formatoRecebimento = "%Y-%m-%dT%H:%M:%S";
  // The refusals' list of messages in the answer element, where the provider's is not the layout's
  // "MensagemRetorno" list (code, text).
  std::function<std::string(const RespostasAbrasf2&, const std::string& elemento,
                            const std::vector<std::pair<std::string, std::string>>& mensagens)>
      mensagens = {};
  // The group of the services queries that names who asks, where the provider's schema has one of
  // its own for both (EloTech's "IdentificacaoRequerente"); empty: the layout's, the issuer
  // ("Prestador") of the services provided, the asker ("Consulente") of the services taken.
  const char* requerente = "";
  // The answer element of the range query (some members name it "ConsultarNfsePorFaixaResposta").
  const char* respostaFaixa = "ConsultarNfseFaixaResposta";
  // The answer element of the synchronous batch (some members answer it as the asynchronous one,
  // "EnviarLoteRpsResposta").
  const char* respostaSincrono = "EnviarLoteRpsSincronoResposta";
  // The answer element of the query by RPS (Adm names it "ConsultarNfsePorRpsResposta").
  const char* respostaRps = "ConsultarNfseRpsResposta";
  // The answer element of both queries of services provided and taken, where the provider's
  // layout names them otherwise than the ABRASF model (empty: the model's
  // "ConsultarNfseServicoPrestadoResposta" and "ConsultarNfseServicoTomadoResposta").
  const char* respostaServicos = "";
  // The city takes cancellations of its own municipality only (the code of the refusal).
  const char* municipioErrado = "";
  // The codes of its refusals.
  const char* rpsJaInformado = "E10";
  const char* nfseInexistente = "E78";
  const char* nfseJaCancelada = "E79";
  const char* protocoloInexistente = "E86";
  // The batch query names the batch by its number, not by the receipt's protocol (EloTech's
  // schema): the city answers the last batch of that number the issuer sent.
  bool lotePeloNumero = false;
  // The municipality is one the built-in table gives no provider: its section in the service's table
  // names the provider and version with the addresses (TabelaMunicipal::provedorNoMunicipio).
  bool provedorNoMunicipio = false;
  // A carrier that is no SOAP call (a REST post, the message as the whole body...): made once per
  // city on its loopback service, where it may serve routes of its own (a token route), it gives
  // each operation as the city reads it (given its path, the published schema and whether the
  // message must carry signatures that verify), answered with the answer as it is; none: every
  // operation by `carregador`.
  using OperacoesProprias =
      std::function<OperacaoPropria(const OperacaoAbrasf2&, const std::string& caminho, const fs::path& esquema,
                                    bool assinada)>;
  std::function<OperacoesProprias(PrefeituraDeTeste&, const std::string& caminhoBase)> carregadorProprio = {};
  // Further keys of the table whose addresses the carrier of its own serves (a token route), each
  // at the row's path followed by the key.
  std::vector<std::string> outrosEnderecos = {};
  // The answer as that operation's carrier gives it (an own carrier that answers some operations
  // in a wrapper and others as they are), after `formaDaResposta`, instead of the other forms
  // above; none: as above.
  std::function<std::string(const std::string& chave, const std::string& resposta)> respostaDaOperacao = {};
  // The confirmed cancellation as the provider's own schema shapes it (EloTech's in
  // "tcRetCancelamento"), given the request's "Pedido" as it came and the moment; none: the layout's.
  std::function<std::string(const RespostasAbrasf2&, const std::string& pedido, const std::string& dataHora)>
      cancelamento = {};
  // The "Nfse" element of each issued RPS, where the provider's NFS-e is not the layout's (Tinus
  // 2.03's national-standard NFS-e), given the RPS as the city keeps it and its records folder;
  // none: the layout's.
  std::function<std::string(const NotasDaCidadeAbrasf2::Emitida&, const fs::path& registros)> nfse = {};
};

// The city of a row on a loopback service shared with other rows (each on its own path).
class CidadeAbrasf2Generica {
 public:
  CidadeAbrasf2Generica(const LinhaCidadeAbrasf2& ALinha, PrefeituraDeTeste& APrefeitura,
                        std::filesystem::path ARegistros)
      : FLinha(ALinha), FPrefeitura(APrefeitura), FNotas(std::move(ARegistros), ALinha.codigo) {
    FNotas.ComporNfse = FLinha.nfse;
    const LinhaCidadeAbrasf2::OperacoesProprias proprias =
        FLinha.carregadorProprio ? FLinha.carregadorProprio(FPrefeitura, FLinha.caminho)
                                 : LinhaCidadeAbrasf2::OperacoesProprias{};
    for (const std::string& chave : FLinha.operacoes) {
      const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
      PrefeituraDeTeste::Resposta r = [this, chave](const std::string& m) {
        std::string resposta = Responder(chave, m);
        if (FLinha.formaDaResposta) resposta = FLinha.formaDaResposta(resposta);
        if (FLinha.respostaDaOperacao) return FLinha.respostaDaOperacao(chave, resposta);
        if (*FLinha.respostaNoElemento)
          return "<" + std::string(FLinha.respostaNoElemento) + ">" +
                 foundation::TraduzirEntidadesXml(SemDeclaracaoXml(resposta)) + "</" + FLinha.respostaNoElemento + ">";
        if (FLinha.respostaSemRaiz) return ConteudoDaRaiz(resposta);
        return FLinha.respostaSemDeclaracao ? SemDeclaracaoXml(resposta) : resposta;
      };
      if (proprias)
        FPrefeitura.OferecerProprio(proprias(o, Caminho(chave), FLinha.esquema(chave), FLinha.assinada(chave)),
                                    {std::move(r)});
      else
        FPrefeitura.Oferecer(FLinha.carregador(o, Caminho(chave), FLinha.esquema(chave), FLinha.assinada(chave)),
                             {std::move(r)}, FLinha.carga);
    }
  }

  // Its part of the municipality table: the provider section with the homologation addresses, the
  // municipality.
  TabelaMunicipal Tabela() const {
    TabelaMunicipal t;
    t.provedor = FLinha.provedor;
    t.versao = FLinha.versao;
    t.codigoIBGE = FLinha.codigoIBGE;
    t.nome = FLinha.nome;
    t.uf = FLinha.uf;
    for (const std::vector<std::string>* chaves : {&FLinha.operacoes, &FLinha.outrosEnderecos})
      for (const std::string& chave : *chaves)
        t.homologacao[chave] =
            FLinha.semCertificado ? FPrefeitura.UrlSemCertificado(Caminho(chave)) : FPrefeitura.Url(Caminho(chave));
    t.extras = FLinha.extras;
    t.provedorNoMunicipio = FLinha.provedorNoMunicipio;
    return t;
  }

  // Its text in the municipality table: the provider section and the municipality, or the
  // municipality alone with the version, the addresses and the further keys.
  std::string TextoDaTabela() const {
    TabelaMunicipal t = Tabela();
    if (FLinha.noMunicipio) t.provedorNoMunicipio = true;
    // In the municipality's section the first address as "Recepcionar" when the city takes no
    // asynchronous batch: the table's default of every service it does not name, without which the
    // component reads the section as naming no address at all.
    if (t.provedorNoMunicipio && !t.homologacao.count("Recepcionar") && !t.homologacao.empty())
      t.homologacao["Recepcionar"] = t.homologacao.at(FLinha.operacoes.front());
    return TextoDaTabelaMunicipal(t);
  }

  const LinhaCidadeAbrasf2& Linha() const { return FLinha; }

 private:
  using Emitida = NotasDaCidadeAbrasf2::Emitida;

  std::string Caminho(const std::string& chave) const { return FLinha.caminho + chave; }
  static std::string Primeiro(const std::string& fragmento, const std::string& nome) {
    return NotasDaCidadeAbrasf2::Primeiro(fragmento, nome);
  }

  // The answer element with the refusal's messages, in the row's form.
  std::string Recusa(const std::string& elemento,
                     const std::vector<std::pair<std::string, std::string>>& mensagens) const {
    return FLinha.mensagens ? FLinha.mensagens(FLinha.respostas, elemento, mensagens)
                            : FLinha.respostas.Mensagens(elemento, mensagens);
  }

  std::string Responder(const std::string& chave, const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const OperacaoAbrasf2& o = OperacaoAbrasf2DaChave(chave);
    if (chave == "Recepcionar") return Lote(m, o.resposta, false);
    if (chave == "RecepcionarSincrono") return Lote(m, FLinha.respostaSincrono, true);
    if (chave == "GerarNFSe") return Lote(m, o.resposta, true);
    if (chave == "ConsultarLote") return ConsultarLote(m, o.resposta);
    if (chave == "ConsultarNFSeRps") return ConsultarRps(m, FLinha.respostaRps);
    if (chave == "ConsultarNFSePorFaixa") return ConsultarFaixa(m, FLinha.respostaFaixa);
    if (chave == "CancelarNFSe") return Cancelar(m, o.resposta);
    if (chave == "SubstituirNFSe") return Substituir(m, o.resposta);
    const std::string servicos = *FLinha.respostaServicos ? FLinha.respostaServicos : o.resposta;
    if (chave == "ConsultarNFSeServicoPrestado") return ConsultarServicos(m, servicos, false);
    if (chave == "ConsultarNFSeServicoTomado") return ConsultarServicos(m, servicos, true);
    throw std::logic_error("the city answers no operation " + chave);
  }

  // A batch (or a unit send): every RPS issued, or the whole batch refused when one was issued
  // before; with ANotas the NFS-e in the answer, else a receipt whose protocol finds them.
  std::string Lote(const std::string& m, const std::string& elemento, bool ANotas) {
    const RespostasAbrasf2& r = FLinha.respostas;
    std::vector<std::string> numeros;
    const std::string recusa = FNotas.Emitir(m, numeros);
    if (!recusa.empty()) return Recusa(elemento, {{FLinha.rpsJaInformado, recusa}});
    const std::string protocolo = FNotas.Codigo() + std::to_string(++FProtocolos);
    FLotes[protocolo] = numeros;
    FLotesPeloNumero[{Primeiro(m, "Cnpj"), Primeiro(m, "NumeroLote")}] = numeros;
    const std::string recibo = NotasDaCidadeAbrasf2::Recibo(m, protocolo,
                                                                  orvo::testing::HoraDeBrasilia(FLinha.formatoRecebimento));
    return r.Raiz(elemento, ANotas ? recibo + FNotas.Lista(numeros) : recibo);
  }

  std::string ConsultarLote(const std::string& m, const std::string& elemento) {
    const std::vector<std::string>* numeros = nullptr;
    if (FLinha.lotePeloNumero) {
      const auto lote = FLotesPeloNumero.find({Primeiro(m, "Cnpj"), Primeiro(m, "NumeroLote")});
      if (lote != FLotesPeloNumero.end()) numeros = &lote->second;
    } else if (const auto lote = FLotes.find(Primeiro(m, "Protocolo")); lote != FLotes.end()) {
      numeros = &lote->second;
    }
    if (!numeros)
      return Recusa(elemento, {{FLinha.protocoloInexistente,
                                FLinha.lotePeloNumero ? "Lote inexistente." : "Protocolo inexistente."}});
    return FLinha.respostas.Raiz(elemento, "<Situacao>4</Situacao>" + FNotas.Lista(*numeros));
  }

  std::string ConsultarRps(const std::string& m, const std::string& elemento) {
    const RespostasAbrasf2& r = FLinha.respostas;
    const std::string rps = Primeiro(m, "Numero"), serie = Primeiro(m, "Serie"), cnpj = Primeiro(m, "Cnpj");
    for (const Emitida& e : FNotas.Emitidas())
      if (e.rps == rps && e.serie == serie && e.cnpj == cnpj) return r.Raiz(elemento, FNotas.CompNfse(e));
    return Recusa(elemento, {{FLinha.nfseInexistente, "RPS nao encontrado."}});
  }

  // The issuer's NFS-e numbered from the first to the last number of the range; a range without its
  // last number (where the schema lets it out) is the first number alone.
  std::string ConsultarFaixa(const std::string& m, const std::string& elemento) {
    const RespostasAbrasf2& r = FLinha.respostas;
    const auto numero = [](const std::string& t) {
      return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos ? std::stol(t) : -1L;
    };
    const std::string ultimo = Primeiro(m, "NumeroNfseFinal");
    const long inicial = numero(Primeiro(m, "NumeroNfseInicial")),
               final = ultimo.empty() && m.find("NumeroNfseFinal") == std::string::npos ? inicial : numero(ultimo);
    const std::string cnpj = Primeiro(m, "Cnpj");
    std::string lista;
    for (const Emitida& e : FNotas.Emitidas())
      if (e.cnpj == cnpj && numero(e.numero) >= inicial && numero(e.numero) <= final) lista += FNotas.CompNfse(e);
    if (lista.empty()) return Recusa(elemento, {{FLinha.nfseInexistente, "Nenhuma NFS-e na faixa."}});
    return r.Raiz(elemento, "<ListaNfse>" + lista + "</ListaNfse>");
  }

  // Only the issuer's own note, once; the request's "Pedido" echoed in the confirmation.
  std::string Cancelar(const std::string& m, const std::string& elemento) {
    const RespostasAbrasf2& r = FLinha.respostas;
    if (*FLinha.municipioErrado && Primeiro(m, "CodigoMunicipio") != FLinha.codigoIBGE)
      return Recusa(elemento, {{FLinha.municipioErrado, "Municipio da NFS-e invalido."}});
    const auto [codigo, texto] =
        FNotas.Cancelar(Primeiro(m, "Numero"), Primeiro(m, "Cnpj"), FLinha.nfseInexistente, FLinha.nfseJaCancelada);
    if (!codigo.empty()) return Recusa(elemento, {{codigo, texto}});
    const std::string pedido = ElementoInteiro(m, "Pedido"), dataHora = orvo::testing::DataHoraDeBrasilia();
    return FLinha.cancelamento ? FLinha.cancelamento(r, pedido, dataHora) : r.Cancelamento(pedido, dataHora);
  }

  // Only the issuer's own note, once (a substituted note is cancelled): the RPS of the message
  // issued in its place, both NFS-e in the answer.
  std::string Substituir(const std::string& m, const std::string& elemento) {
    const std::string pedido = ElementoInteiro(m, "Pedido");
    if (*FLinha.municipioErrado && Primeiro(pedido, "CodigoMunicipio") != FLinha.codigoIBGE)
      return Recusa(elemento, {{FLinha.municipioErrado, "Municipio da NFS-e invalido."}});
    std::string nova;
    const auto [codigo, texto] = FNotas.Substituir(Primeiro(pedido, "Numero"), Primeiro(pedido, "Cnpj"), m, nova,
                                                   FLinha.nfseInexistente, FLinha.nfseJaCancelada,
                                                   FLinha.rpsJaInformado);
    if (!codigo.empty()) return Recusa(elemento, {{codigo, texto}});
    const auto comp = [this](const std::string& numero) {
      for (const Emitida& e : FNotas.Emitidas())
        if (e.numero == numero) return FNotas.CompNfse(e);
      return std::string();
    };
    return FLinha.respostas.Raiz(elemento, "<RetSubstituicao><NfseSubstituida>" + comp(Primeiro(pedido, "Numero")) +
                                               "</NfseSubstituida><NfseSubstituidora>" + comp(nova) +
                                               "</NfseSubstituidora></RetSubstituicao>");
  }

  // The NFS-e of the services provided by the issuer ("Prestador"), or taken by the one who asks
  // ("Consulente", ATomados: the taker or the intermediary of the note), by number or by a period
  // of issue or of competence, of that taker, intermediary (and issuer, for services taken) when
  // the query names them.
  std::string ConsultarServicos(const std::string& m, const std::string& elemento, bool ATomados) {
    const RespostasAbrasf2& r = FLinha.respostas;
    const auto documento = [](const std::string& grupo) {
      const std::string cnpj = Primeiro(grupo, "Cnpj");
      return cnpj.empty() ? Primeiro(grupo, "Cpf") : cnpj;
    };
    const std::string consulente =
        documento(ElementoInteiro(m, *FLinha.requerente ? FLinha.requerente : ATomados ? "Consulente" : "Prestador"));
    const std::string numero = Primeiro(m, "NumeroNfse");
    const std::string periodo = ElementoInteiro(m, "PeriodoEmissao") + ElementoInteiro(m, "PeriodoCompetencia");
    const std::string inicio = Primeiro(periodo, "DataInicial"), fim = Primeiro(periodo, "DataFinal");
    // Every note was issued (and its service provided) on 2026-12-14.
    const bool noPeriodo = periodo.empty() || (inicio <= "2026-12-14" && "2026-12-14" <= fim);
    const auto parte = [&](const std::string& grupo, const std::string& daNota) {
      const std::string pedida = documento(ElementoInteiro(m, grupo));
      return pedida.empty() || pedida == daNota;
    };
    std::string lista;
    for (const Emitida& e : FNotas.Emitidas()) {
      // The parties as the layout names them ("Tomador", or "TomadorServico" in some members').
      const auto daNota = [&](const std::string& nome) {
        const std::string grupo = ElementoInteiro(e.declaracao, nome);
        return documento(grupo.empty() ? ElementoInteiro(e.declaracao, nome + "Servico") : grupo);
      };
      const std::string tomador = daNota("Tomador"), intermediario = daNota("Intermediario");
      const bool doConsulente =
          ATomados ? consulente == tomador || (!intermediario.empty() && consulente == intermediario)
                   : consulente == e.cnpj;
      if (doConsulente && noPeriodo && (numero.empty() || numero == e.numero) &&
          (!ATomados || parte("Prestador", e.cnpj)) && parte("Tomador", tomador) &&
          parte("Intermediario", intermediario))
        lista += FNotas.CompNfse(e);
    }
    if (lista.empty()) return Recusa(elemento, {{FLinha.nfseInexistente, "Nenhuma NFS-e encontrada."}});
    return r.Raiz(elemento, "<ListaNfse>" + lista + "</ListaNfse>");
  }

  // The children of the document's root element, as they are.
  static std::string ConteudoDaRaiz(const std::string& documento) {
    const std::string semDeclaracao = SemDeclaracaoXml(documento);
    const size_t inicio = semDeclaracao.find('>') + 1, fim = semDeclaracao.rfind("</");
    return fim == std::string::npos || fim < inicio ? std::string() : semDeclaracao.substr(inicio, fim - inicio);
  }

  // The first element of that local name in the message, whatever its prefix, as it came.
  static std::string ElementoInteiro(const std::string& m, const std::string& nome) {
    for (size_t pos = 0; (pos = m.find('<', pos)) != std::string::npos; ++pos) {
      const size_t fimNome = m.find_first_of(" >/", pos);
      if (fimNome == std::string::npos) break;
      std::string qualificado = m.substr(pos + 1, fimNome - pos - 1);
      const size_t dois = qualificado.find(':');
      if ((dois == std::string::npos ? qualificado : qualificado.substr(dois + 1)) != nome) continue;
      const std::string fecha = "</" + qualificado + ">";
      const size_t fim = m.find(fecha, fimNome);
      if (fim == std::string::npos) break;
      return m.substr(pos, fim + fecha.size() - pos);
    }
    return {};
  }

  const LinhaCidadeAbrasf2& FLinha;
  PrefeituraDeTeste& FPrefeitura;
  NotasDaCidadeAbrasf2 FNotas;
  std::mutex FTrava;
  std::map<std::string, std::vector<std::string>> FLotes;
  // By the issuer's CNPJ and the batch number (rows whose batch query names the batch so).
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> FLotesPeloNumero;
  int FProtocolos = 0;
};

// A row's city with a loopback service of its own (the provider's own tests).
class CidadeAbrasf2Propria {
 public:
  CidadeAbrasf2Propria(const LinhaCidadeAbrasf2& ALinha, std::filesystem::path ARegistros)
      : FCidade(ALinha, FPrefeitura, std::move(ARegistros)) {}
  // The service stops before the city its handlers answer with goes: a request the client gave up
  // on may still be in the city's hands.
  ~CidadeAbrasf2Propria() { FPrefeitura.Servico.server().Stop(); }
  CidadeAbrasf2Propria(const CidadeAbrasf2Propria&) = delete;
  CidadeAbrasf2Propria& operator=(const CidadeAbrasf2Propria&) = delete;
  TabelaMunicipal Tabela() const { return FCidade.Tabela(); }
  std::string TextoDaTabela() const { return FCidade.TextoDaTabela(); }
  PrefeituraDeTeste& Prefeitura() { return FPrefeitura; }

 private:
  PrefeituraDeTeste FPrefeitura;
  CidadeAbrasf2Generica FCidade;
};

// A shop's component on a city of the service (the municipality table ATabela, the municipality
// given, saving under APasta), with the web-service login the city knows and keys any city takes;
// the component's own schema check (which wants the program folder's schema tree) is left to the
// city, which checks every request against the provider's published schema.
inline void PrepararComponenteNaCidade(TOrvoNFSeX& ANFSe, const std::filesystem::path& APasta,
                                       const std::filesystem::path& ATabela, int ACodigoIBGE,
                                       const std::string& AUsuario, const std::string& ASenha) {
  PrepararComponenteMunicipal(ANFSe, APasta, ATabela, ACodigoIBGE, "123456", dfe::TOrvoTipoAmbiente::taHomologacao);
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(ANFSe.Provider().get()))
    provedor->ConfigSchemas().Validar = false;
  auto& emitente = ANFSe.Configuracoes().Geral().Emitente;
  emitente.WSUser = AUsuario;
  emitente.WSSenha = ASenha;
  emitente.WSChaveAcesso = "chave-de-acesso";
  emitente.WSChaveAutoriz = "chave-de-autorizacao";
}

// A shop's component on a row's city of its own (records and the component's files under APasta),
// in the municipality the table gives the row.
class ComponenteNaCidadeAbrasf2 {
 public:
  ComponenteNaCidadeAbrasf2(const LinhaCidadeAbrasf2& ALinha, const std::filesystem::path& APasta)
      : cidade(ALinha, APasta / "registros") {
    std::filesystem::create_directories(APasta / "componente");
    const std::filesystem::path tabela = APasta / "componente" / "municipios.ini";
    std::ofstream(tabela, std::ios::binary) << cidade.TextoDaTabela();
    PrepararComponenteNaCidade(nfse, APasta / "componente", tabela, std::stoi(ALinha.codigoIBGE), ALinha.usuarioWeb,
                               ALinha.senhaWeb);
  }
  CidadeAbrasf2Propria cidade;
  TOrvoNFSeX nfse;
};

// A request made of a row's city through the component (AChamar makes it and gives the request as
// it went): what the city found wrong in it (none: it took it) and the request.
inline std::pair<std::vector<std::string>, std::string> PedidoNaCidade(
    const LinhaCidadeAbrasf2& ALinha, const std::filesystem::path& APasta,
    const std::function<std::string(TOrvoNFSeX&)>& AChamar) {
  ComponenteNaCidadeAbrasf2 c(ALinha, APasta);
  const std::string pedido = AChamar(c.nfse);
  return {c.cidade.Prefeitura().Findings(), pedido};
}

// The range of one number asked of a row's city.
inline std::pair<std::vector<std::string>, std::string> FaixaDeUmNumeroNaCidade(const LinhaCidadeAbrasf2& ALinha,
                                                                                const std::filesystem::path& APasta,
                                                                                const std::string& ANumero) {
  return PedidoNaCidade(ALinha, APasta, [&](TOrvoNFSeX& n) {
    n.ConsultarNFSePorFaixa(ANumero, ANumero);
    return n.WebService().ConsultaNFSe().ArquivoEnvio;
  });
}

// Each query the row's city offers (the batch by a protocol, the NFS-e by an RPS, by a range), made
// of it: the table's key, what the city found wrong in it, the request as it went.
struct ConsultaNaCidade {
  std::string chave;
  std::vector<std::string> achados;
  std::string pedido;
};
inline std::vector<ConsultaNaCidade> ConsultasNaCidade(const LinhaCidadeAbrasf2& ALinha,
                                                       const std::filesystem::path& APasta) {
  const std::pair<const char*, std::function<std::string(TOrvoNFSeX&)>> consultas[] = {
      {"ConsultarLote",
       [](TOrvoNFSeX& n) {
         n.ConsultarLoteRps("123", "1");
         return n.WebService().ConsultaLoteRps().ArquivoEnvio;
       }},
      {"ConsultarNFSeRps",
       [](TOrvoNFSeX& n) {
         n.ConsultarNFSePorRps("42", "B", "1");
         return n.WebService().ConsultaNFSeporRps().ArquivoEnvio;
       }},
      {"ConsultarNFSePorFaixa",
       [](TOrvoNFSeX& n) {
         n.ConsultarNFSePorFaixa("1", "2");
         return n.WebService().ConsultaNFSe().ArquivoEnvio;
       }},
  };
  std::vector<ConsultaNaCidade> r;
  for (const auto& [chave, chamar] : consultas) {
    if (!OfereceOperacao(ALinha.operacoes, chave)) continue;
    auto [achados, pedido] = PedidoNaCidade(ALinha, APasta / chave, chamar);
    r.push_back({chave, std::move(achados), std::move(pedido)});
  }
  return r;
}

// Every ABRASF 2.0x row's city on one loopback service, each its records in a folder of its own
// under APasta.
class CidadesAbrasf2DeTeste {
 public:
  CidadesAbrasf2DeTeste(const std::vector<LinhaCidadeAbrasf2>& ALinhas, const std::filesystem::path& APasta) {
    for (const LinhaCidadeAbrasf2& l : ALinhas)
      FCidades.push_back(std::make_unique<CidadeAbrasf2Generica>(l, FPrefeitura, APasta / l.registros));
  }
  // The table's text of every city.
  std::string TextoDaTabela() const {
    std::string texto;
    for (const auto& c : FCidades) texto += c->TextoDaTabela();
    return texto;
  }
  PrefeituraDeTeste& Prefeitura() { return FPrefeitura; }

 private:
  PrefeituraDeTeste FPrefeitura;
  std::vector<std::unique_ptr<CidadeAbrasf2Generica>> FCidades;
};

}  // namespace orvo::nfse::teste
