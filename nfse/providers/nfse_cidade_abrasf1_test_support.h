// nfse/providers/nfse_cidade_abrasf1_test_support.h — a city on the ABRASF 1.00 service, as strict
// as a provider's homologation environment, for the local homologation service and the tests: how
// it offers each operation (element, carriers, schema, signatures, port) is its profile; what it
// does is the layout's. A batch is processed at once: its RPS become NFS-e numbered after the
// city's last one (situation "4"), unless one of them was already converted (the whole batch is
// then refused, situation "3", its messages given by the batch query). The queries answer from what
// the city issued: by batch protocol, by RPS, by NFS-e number; a note is cancelled once. What it
// issued is kept in a folder of its own and read back at the next start.
#pragma once
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/util_xmlhtml.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/relogio_brasilia.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

namespace abrasf1_cidade {

// The codes of the city's refusals.
inline constexpr const char* kRpsJaConvertido = "E10";   // an RPS of the batch was already converted
inline constexpr const char* kNfseInexistente = "E78";   // no NFS-e of that number was issued here
inline constexpr const char* kNfseJaCancelada = "E79";   // the NFS-e is already cancelled
inline constexpr const char* kProtocoloInexistente = "E86";  // no batch of that protocol
inline constexpr const char* kRpsNaoEncontrado = "E92";  // no NFS-e of that RPS
inline constexpr const char* kNenhumaNfse = "E93";      // the query finds no NFS-e

// The texts of the first element of that local name, any prefix; empty when there is none.
inline std::string Primeiro(const std::string& xml, const std::string& local) {
  const auto t = TextosDe(xml, local);
  return t.empty() ? std::string() : t.front();
}

// The element of that local name (any prefix) whole, every tag inside it put under the prefix
// "ns4:" (the types namespace of the answers); empty when there is none.
inline std::string GrupoNoTipos(const std::string& xml, const std::string& local, const std::string& novoNome = "") {
  std::smatch m;
  if (!std::regex_search(xml, m, std::regex("<(?:[A-Za-z0-9_]+:)?" + local + "[\\s>][\\s\\S]*?</(?:[A-Za-z0-9_]+:)?" +
                                            local + ">")))
    return "";
  std::string grupo = std::regex_replace(m.str(0), std::regex("<(/?)(?:[A-Za-z0-9_]+:)?([A-Za-z0-9_]+)(\\s[^>]*)?>"),
                                         "<$1ns4:$2>");
  if (!novoNome.empty())
    grupo = "<ns4:" + novoNome + grupo.substr(grupo.find('>'), grupo.rfind("</") - grupo.find('>')) + "</ns4:" +
            novoNome + ">";
  return grupo;
}

// The layout's types take a service description (tsDiscriminacao) of up to 2,000 characters: the
// reason a message holding a longer one is refused; empty when it holds none.
inline std::string DiscriminacaoAlemDoTamanho(const std::string& msg) {
  for (const std::string& d : TextosDe(msg, "Discriminacao")) {
    std::string motivo;
    if (rtl::Utf8Length(orvo::testing::DecodificarTextoXml(d, motivo)) > 2000)
      return "Discriminacao longer than tsDiscriminacao's 2000 characters";
  }
  return "";
}

// The members of an answer without its declaration, its root and the prefixes of their tags.
inline std::string MembrosSemRaiz(std::string xml) {
  if (xml.starts_with("<?xml")) xml.erase(0, xml.find("?>") + 2);
  const size_t abre = xml.find('>');
  const size_t fecha = xml.rfind("</");
  if (abre == std::string::npos || fecha == std::string::npos || fecha < abre) return "";
  static const std::regex prefixo("<(/?)[A-Za-z0-9_]+:");
  return std::regex_replace(xml.substr(abre + 1, fecha - abre - 1), prefixo, "<$1");
}

}  // namespace abrasf1_cidade

// How one provider's city offers the layout's service.
struct PerfilCidadeAbrasf1 {
  std::string provedor;                      // the municipality table's provider section
  std::string codigoIBGE, nome, uf;          // the municipality the table names for the city
  std::string versao = "1.00";               // the layout version the table names for it
  std::string prefixoVerificacao;            // put before the NFS-e number in its verification code
  std::string tipos;                         // the types namespace of the answers
  bool semCertificado = false;               // on the plain TLS port (the city takes no client
                                             // certificate)
  // Each operation as offered; one whose path is empty the provider does not offer (nor the city).
  std::function<OperacaoDaCidade(const std::string& chave)> operacao;
  std::function<std::string(const std::string& chave)> nsResposta;     // each answer's namespace
  // How the answers travel in their result element: escaped, or as elements (then without their
  // XML declaration, which cannot stand inside the envelope).
  orvo::testing::Carga carga = orvo::testing::Carga::Escapada;
  // The city's part of the municipality table is the municipality's section alone, holding the
  // provider, its version and the addresses (as a shop's own table names a provider for its
  // municipality): for a provider whose section another city of the service writes for another
  // version.
  bool enderecosNoMunicipio = false;
  // The answer escaped inside an element of this name, itself carried as elements in the result
  // element (MetropolisWeb's "outputXML" inside "<Operation>Response"); empty: none.
  std::string respostaEscapadaEm;
  // The answers without their XML declaration (a client that decodes an escaped answer inside the
  // envelope's text reads it as one document).
  bool respostaSemDeclaracao = false;
  // The answer's members right in the result element, without the answer's root and unprefixed
  // (in the result element's namespace), as a service whose result element is the answer itself
  // gives them.
  bool respostaSemRaiz = false;
  // The answer as the provider's service shapes it for the operation of that key, given the
  // layout's answer; none: the layout's answer as it is.
  std::function<std::string(const std::string& chave, const std::string& resposta)> formaDaResposta;
  // The city also takes one RPS per request ("GerarNFSe", its answer the NFS-e itself under the
  // answer's root), as a provider without a synchronous batch sends it.
  bool envioUnitario = false;
  // The NFS-e's number as the provider's city writes it, given the note's place in the city's
  // sequence and the moment of its issue (Publica's: the year, then the place in eleven digits);
  // none: the place itself.
  std::function<std::string(int sequencia, const std::string& emissao)> numeroDaNota;
};

class CidadeAbrasf1 {
 public:
  // Listening on the port the profile says; what it issues is kept in ARegistros (read back now).
  CidadeAbrasf1(PerfilCidadeAbrasf1 APerfil, const fs::path& ARegistros)
      : FPerfil(std::move(APerfil)), FRegistros(ARegistros) {
    fs::create_directories(FRegistros);
    Carregar();
    const auto oferecer = [this](const char* chave, std::string (CidadeAbrasf1::*f)(const std::string&)) {
      const OperacaoDaCidade op = FPerfil.operacao(chave);
      if (op.caminho.empty()) return;
      FPrefeitura.Oferecer(op,
                           {[this, f, chave = std::string(chave)](const std::string& m) {
                             std::lock_guard<std::mutex> trava(FTrava);
                             std::string resposta = (this->*f)(m);
                             if (FPerfil.respostaSemRaiz) resposta = abrasf1_cidade::MembrosSemRaiz(resposta);
                             if (FPerfil.formaDaResposta) resposta = FPerfil.formaDaResposta(chave, resposta);
                             if (!FPerfil.respostaEscapadaEm.empty())
                               resposta = "<" + FPerfil.respostaEscapadaEm + ">" +
                                          foundation::TraduzirEntidadesXml(resposta) + "</" +
                                          FPerfil.respostaEscapadaEm + ">";
                             if ((FPerfil.carga == orvo::testing::Carga::Inline || FPerfil.respostaSemDeclaracao) &&
                                 resposta.starts_with("<?xml"))
                               resposta.erase(0, resposta.find("?>") + 2);
                             return resposta;
                           }},
                           FPerfil.carga);
    };
    oferecer("Recepcionar", &CidadeAbrasf1::Recepcionar);
    oferecer("ConsultarSituacao", &CidadeAbrasf1::ConsultarSituacao);
    oferecer("ConsultarLote", &CidadeAbrasf1::ConsultarLote);
    oferecer("ConsultarNFSeRps", &CidadeAbrasf1::ConsultarPorRps);
    oferecer("ConsultarNFSe", &CidadeAbrasf1::ConsultarNfse);
    oferecer("CancelarNFSe", &CidadeAbrasf1::Cancelar);
    if (FPerfil.envioUnitario) oferecer("GerarNFSe", &CidadeAbrasf1::Gerar);
  }

  PrefeituraDeTeste& Prefeitura() { return FPrefeitura; }

  // The municipality table's part for the city: the provider section with the homologation
  // address of each operation, and the municipality naming it.
  std::string TabelaDeMunicipios() {
    TabelaMunicipal t;
    t.provedor = FPerfil.provedor;
    t.versao = FPerfil.versao;
    t.codigoIBGE = FPerfil.codigoIBGE;
    t.nome = FPerfil.nome;
    t.uf = FPerfil.uf;
    std::vector<std::string> chaves;
    for (const auto& o : kOperacoesAbrasf1) chaves.push_back(o.chave);
    if (FPerfil.envioUnitario) chaves.push_back("GerarNFSe");
    for (const std::string& chave : chaves) {
      const std::string caminho = FPerfil.operacao(chave).caminho;
      if (caminho.empty()) continue;
      t.homologacao[chave] = FPerfil.semCertificado ? FPrefeitura.UrlSemCertificado(caminho) : FPrefeitura.Url(caminho);
    }
    t.provedorNoMunicipio = FPerfil.enderecosNoMunicipio;
    return TextoDaTabelaMunicipal(t);
  }

  // The NFS-e issued here, by number (their "CompNfse" as the queries give them).
  std::map<int, std::string> NotasEmitidas() {
    std::lock_guard<std::mutex> trava(FTrava);
    std::map<int, std::string> r;
    for (const auto& [numero, nota] : FNotas) r[numero] = nota.comp;
    return r;
  }
  // The number the city wrote in the note of that place in its sequence.
  std::string NumeroDaNota(int sequencia) {
    std::lock_guard<std::mutex> trava(FTrava);
    return NumeroEscrito(sequencia);
  }
  bool Cancelada(int numero) {
    std::lock_guard<std::mutex> trava(FTrava);
    const auto it = FNotas.find(numero);
    return it != FNotas.end() && !it->second.cancelamento.empty();
  }

 private:
  struct Nota {
    std::string comp;          // the CompNfse
    std::string rps;           // "<cnpj>|<numero>|<serie>|<tipo>"
    std::string cancelamento;  // the cancellation's Confirmacao, once cancelled
  };
  struct Lote {
    std::string numero, situacao;  // "4" processed, "3" refused
    std::vector<int> notas;
    std::vector<std::pair<std::string, std::string>> mensagens;
  };

  std::string Ns(const std::string& chave) const { return FPerfil.nsResposta(chave); }

  std::string Mensagens(const std::string& elemento, const std::string& chave,
                        const std::vector<std::pair<std::string, std::string>>& mensagens) {
    std::string lista;
    for (const auto& [codigo, texto] : mensagens)
      lista += "<ns4:MensagemRetorno><ns4:Codigo>" + codigo + "</ns4:Codigo><ns4:Mensagem>" + texto +
               "</ns4:Mensagem></ns4:MensagemRetorno>";
    return RespostaAbrasf1(elemento, Ns(chave), FPerfil.tipos,
                           "<ns4:ListaMensagemRetorno>" + lista + "</ns4:ListaMensagemRetorno>");
  }

  // The city's clock: Brasília time (UTC-3), as the municipalities keep it, whatever zone the
  // machine running the service is kept in; written without an offset, as the city writes it.
  static std::string Agora() { return orvo::testing::DataHoraDeBrasilia(); }

  // The NFS-e of an RPS (its InfRps given): the city's number and verification code, the RPS's
  // identification, natures, service and taker, the issuer.
  std::string NfseDoRps(const std::string& rps, int numero, const std::string& cnpj, const std::string& im) {
    using abrasf1_cidade::GrupoNoTipos;
    using abrasf1_cidade::Primeiro;
    const auto e = [](const std::string& nome, const std::string& conteudo) {
      return conteudo.empty() ? std::string() : "<ns4:" + nome + ">" + conteudo + "</ns4:" + nome + ">";
    };
    const std::string n = std::to_string(numero), emissao = Agora();
    return "<ns4:CompNfse><ns4:Nfse><ns4:InfNfse Id=\"nfse" + n + "\">" +
           e("Numero", FPerfil.numeroDaNota ? FPerfil.numeroDaNota(numero, emissao) : n) +
           e("CodigoVerificacao", FPerfil.prefixoVerificacao + n) + e("DataEmissao", emissao) +
           GrupoNoTipos(rps, "IdentificacaoRps") +
           e("DataEmissaoRps", Primeiro(rps, "DataEmissao").substr(0, 10)) +
           e("NaturezaOperacao", Primeiro(rps, "NaturezaOperacao")) +
           e("RegimeEspecialTributacao", Primeiro(rps, "RegimeEspecialTributacao")) +
           e("OptanteSimplesNacional", Primeiro(rps, "OptanteSimplesNacional")) +
           e("IncentivadorCultural", Primeiro(rps, "IncentivadorCultural")) + e("Competencia", Agora()) +
           GrupoNoTipos(rps, "Servico") +
           e("PrestadorServico", e("IdentificacaoPrestador", e("Cnpj", cnpj) + e("InscricaoMunicipal", im))) +
           GrupoNoTipos(rps, "Tomador", "TomadorServico") +
           e("OrgaoGerador", e("CodigoMunicipio", FPerfil.codigoIBGE) + e("Uf", FPerfil.uf)) +
           "</ns4:InfNfse></ns4:Nfse></ns4:CompNfse>";
  }

  // The RPS of the message (the issuer its first CNPJ and municipal registration) issued as NFS-e
  // numbered after the city's last one, into `lote`; none when one of them was converted before
  // (the refusals then in the batch's messages, situation "3").
  void EmitirRps(const std::string& m, Lote& lote) {
    const std::string cnpj = abrasf1_cidade::Primeiro(m, "Cnpj");
    const std::string im = abrasf1_cidade::Primeiro(m, "InscricaoMunicipal");
    std::vector<std::pair<std::string, std::string>> rps;  // key, InfRps
    const std::regex infRps("<(?:[A-Za-z0-9_]+:)?InfRps[\\s>][\\s\\S]*?</(?:[A-Za-z0-9_]+:)?InfRps>");
    for (auto it = std::sregex_iterator(m.begin(), m.end(), infRps); it != std::sregex_iterator(); ++it) {
      const std::string inf = it->str(0);
      const std::string id = abrasf1_cidade::GrupoNoTipos(inf, "IdentificacaoRps");
      const std::string chave = cnpj + "|" + abrasf1_cidade::Primeiro(id, "Numero") + "|" +
                                abrasf1_cidade::Primeiro(id, "Serie") + "|" + abrasf1_cidade::Primeiro(id, "Tipo");
      for (const auto& [numero, nota] : FNotas)
        if (nota.rps == chave)
          lote.mensagens.emplace_back(abrasf1_cidade::kRpsJaConvertido,
                                      "RPS já informado (convertido na NFS-e " + std::to_string(numero) + ").");
      rps.emplace_back(chave, inf);
    }
    lote.situacao = lote.mensagens.empty() ? "4" : "3";
    if (lote.mensagens.empty())
      for (const auto& [chave, inf] : rps) {
        const int numero = FNotas.empty() ? 1 : FNotas.rbegin()->first + 1;
        FNotas[numero] = {NfseDoRps(inf, numero, cnpj, im), chave, ""};
        lote.notas.push_back(numero);
        GravarNota(numero);
      }
  }

  std::string Recepcionar(const std::string& m) {
    Lote lote;
    lote.numero = abrasf1_cidade::Primeiro(m, "NumeroLote");
    EmitirRps(m, lote);
    const std::string protocolo = std::to_string(FLotes.size() + 1) + "00" + lote.numero;
    FLotes[protocolo] = lote;
    GravarLote(protocolo);
    return RespostaAbrasf1("EnviarLoteRpsResposta", Ns("Recepcionar"), FPerfil.tipos,
                           "<ns3:NumeroLote>" + lote.numero + "</ns3:NumeroLote><ns3:DataRecebimento>" + Agora() +
                               "</ns3:DataRecebimento><ns3:Protocolo>" + protocolo + "</ns3:Protocolo>");
  }

  std::string Gerar(const std::string& m) {
    Lote lote;
    EmitirRps(m, lote);
    if (lote.situacao != "4") return Mensagens("GerarNfseResposta", "GerarNFSe", lote.mensagens);
    std::string notas;
    for (const int n : lote.notas) notas += ComCancelamento(n);
    return RespostaAbrasf1("GerarNfseResposta", Ns("GerarNFSe"), FPerfil.tipos, notas);
  }

  const Lote* LoteDe(const std::string& m) {
    const auto it = FLotes.find(abrasf1_cidade::Primeiro(m, "Protocolo"));
    return it == FLotes.end() ? nullptr : &it->second;
  }

  std::string ConsultarSituacao(const std::string& m) {
    const Lote* lote = LoteDe(m);
    if (!lote)
      return Mensagens("ConsultarSituacaoLoteRpsResposta", "ConsultarSituacao",
                       {{abrasf1_cidade::kProtocoloInexistente, "Número do protocolo inexistente."}});
    return SituacaoAbrasf1(Ns("ConsultarSituacao"), FPerfil.tipos, lote->numero, lote->situacao);
  }

  std::string Lista(const std::vector<int>& numeros) {
    std::string lista;
    for (const int n : numeros) lista += ComCancelamento(n);
    return "<ns3:ListaNfse>" + lista + "</ns3:ListaNfse>";
  }
  // The CompNfse with the cancellation of the note, when it is cancelled.
  std::string ComCancelamento(int numero) {
    const Nota& n = FNotas.at(numero);
    if (n.cancelamento.empty()) return n.comp;
    return n.comp.substr(0, n.comp.rfind("</ns4:CompNfse>")) + "<ns4:NfseCancelamento>" + n.cancelamento +
           "</ns4:NfseCancelamento></ns4:CompNfse>";
  }

  std::string ConsultarLote(const std::string& m) {
    const Lote* lote = LoteDe(m);
    if (!lote)
      return Mensagens("ConsultarLoteRpsResposta", "ConsultarLote",
                       {{abrasf1_cidade::kProtocoloInexistente, "Número do protocolo inexistente."}});
    if (lote->situacao != "4") return Mensagens("ConsultarLoteRpsResposta", "ConsultarLote", lote->mensagens);
    return RespostaAbrasf1("ConsultarLoteRpsResposta", Ns("ConsultarLote"), FPerfil.tipos, Lista(lote->notas));
  }

  std::string ConsultarPorRps(const std::string& m) {
    const std::string id = abrasf1_cidade::GrupoNoTipos(m, "IdentificacaoRps");
    const std::string chave = abrasf1_cidade::Primeiro(abrasf1_cidade::GrupoNoTipos(m, "Prestador"), "Cnpj") + "|" +
                              abrasf1_cidade::Primeiro(id, "Numero") + "|" + abrasf1_cidade::Primeiro(id, "Serie") +
                              "|" + abrasf1_cidade::Primeiro(id, "Tipo");
    for (const auto& [numero, nota] : FNotas)
      if (nota.rps == chave)
        return RespostaAbrasf1("ConsultarNfseRpsResposta", Ns("ConsultarNFSeRps"), FPerfil.tipos,
                               ComCancelamento(numero));
    return Mensagens("ConsultarNfseRpsResposta", "ConsultarNFSeRps",
                     {{abrasf1_cidade::kRpsNaoEncontrado, "RPS não encontrado."}});
  }

  std::string ConsultarNfse(const std::string& m) {
    const std::string numero = abrasf1_cidade::Primeiro(m, "NumeroNfse");
    std::vector<int> achadas;
    for (const auto& [n, nota] : FNotas)
      if (numero.empty() || MesmoNumero(NumeroEscrito(n), numero)) achadas.push_back(n);
    if (achadas.empty())
      return Mensagens("ConsultarNfseResposta", "ConsultarNFSe", {{abrasf1_cidade::kNenhumaNfse, "Nenhuma NFS-e encontrada."}});
    return RespostaAbrasf1("ConsultarNfseResposta", Ns("ConsultarNFSe"), FPerfil.tipos, Lista(achadas));
  }

  std::string Cancelar(const std::string& m) {
    const std::string numero = abrasf1_cidade::Primeiro(m, "Numero");
    auto it = FNotas.begin();
    while (it != FNotas.end() && !MesmoNumero(NumeroEscrito(it->first), numero)) ++it;
    const int n = it == FNotas.end() ? 0 : it->first;
    if (it == FNotas.end())
      return Mensagens("CancelarNfseResposta", "CancelarNFSe",
                       {{abrasf1_cidade::kNfseInexistente, "Número da NFS-e inexistente."}});
    if (!it->second.cancelamento.empty())
      return Mensagens("CancelarNfseResposta", "CancelarNFSe",
                       {{abrasf1_cidade::kNfseJaCancelada, "Esta NFS-e já está cancelada."}});
    // The request echoed as it came; a prefixed one under the answer's types prefix (its own prefix
    // is declared outside it).
    const size_t a = m.find("<Pedido"), b = m.find("</Pedido>");
    const std::string pedido = a != std::string::npos && b != std::string::npos
                                   ? m.substr(a, b + 9 - a)
                                   : abrasf1_cidade::GrupoNoTipos(m, "Pedido");
    const std::string resposta = CancelamentoAbrasf1(Ns("CancelarNFSe"), FPerfil.tipos, pedido, Agora());
    const size_t c = resposta.find("<ns4:Confirmacao"), d = resposta.find("</ns4:Confirmacao>");
    it->second.cancelamento = resposta.substr(c, d + 18 - c);
    GravarNota(n);
    return resposta;
  }

  // The number written in the note of that place in the city's sequence (its InfNfse's first).
  std::string NumeroEscrito(int sequencia) const {
    return abrasf1_cidade::Primeiro(FNotas.at(sequencia).comp, "Numero");
  }
  // Two numbers the same, as numbers (a request may write one with leading zeros).
  static bool MesmoNumero(const std::string& a, const std::string& b) {
    const auto semZeros = [](const std::string& t) { return t.substr(std::min(t.find_first_not_of('0'), t.size())); };
    return !a.empty() && semZeros(a) == semZeros(b);
  }

  // ---- What the city keeps ------------------------------------------------------------------------

  void GravarNota(int numero) {
    const Nota& n = FNotas.at(numero);
    GravarArquivoDaCidade(FRegistros / ("nfse-" + std::to_string(numero) + ".txt"),
                          n.rps + "\n" + n.comp + "\n" + n.cancelamento + "\n");
  }
  void GravarLote(const std::string& protocolo) {
    const Lote& l = FLotes.at(protocolo);
    std::string texto = l.numero + "\n" + l.situacao + "\n";
    for (const int n : l.notas) texto += "N" + std::to_string(n) + "\n";
    for (const auto& [codigo, mensagem] : l.mensagens) texto += "M" + codigo + "|" + mensagem + "\n";
    GravarArquivoDaCidade(FRegistros / ("lote-" + protocolo + ".txt"), texto);
  }
  // A note's or batch's file not ending its last line, or short of its lines, was not written whole.
  void Carregar() {
    for (const auto& e : fs::directory_iterator(FRegistros)) {
      if (e.path().extension() != ".txt") continue;  // a write left beside its file is not a record
      const std::string nome = e.path().stem().string();
      if (!nome.starts_with("nfse-") && !nome.starts_with("lote-")) continue;
      const std::string texto = orvo::testing::ReadFileBytes(e.path());
      const std::vector<std::string> linhas = orvo::testing::TextLines(texto);
      if (texto.empty() || texto.back() != '\n' || linhas.size() < 2) RecusarRegistrosDaCidade(e.path(), "it is cut");
      try {
        if (nome.starts_with("nfse-")) {
          FNotas[std::stoi(nome.substr(5))] = {linhas[1], linhas[0], linhas.size() > 2 ? linhas[2] : ""};
          continue;
        }
        Lote l{linhas[0], linhas[1], {}, {}};
        for (size_t i = 2; i < linhas.size(); ++i) {
          if (linhas[i].starts_with("N")) l.notas.push_back(std::stoi(linhas[i].substr(1)));
          else if (linhas[i].starts_with("M"))
            l.mensagens.emplace_back(linhas[i].substr(1, linhas[i].find('|') - 1),
                                     linhas[i].substr(linhas[i].find('|') + 1));
        }
        FLotes[nome.substr(5)] = l;
      } catch (const std::logic_error& x) {
        RecusarRegistrosDaCidade(e.path(), x.what());
      }
    }
  }

  PerfilCidadeAbrasf1 FPerfil;
  fs::path FRegistros;
  std::mutex FTrava;
  std::map<int, Nota> FNotas;
  std::map<std::string, Lote> FLotes;
  PrefeituraDeTeste FPrefeitura;  // last: it stops (and stops calling the city) first
};

}  // namespace orvo::nfse::teste
