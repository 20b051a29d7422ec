// nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h — a city served by Ginfes, as strict as
// Ginfes's homologation environment, on the loopback HTTPS port that demands the test PKI's client
// certificate. Every request is unpacked from "arg1" (escaped), its header from "arg0"; the
// operation element must be in the homologation namespace; every message is validated against its
// v03 schema and its signature verified by xmlsec1 (all of them but the single RPS are signed).
//
// A batch is processed at once: its RPS become NFS-e numbered after the city's last one (situation
// "4"), unless one of them was already converted (the whole batch is then refused, situation "3",
// its messages given by the batch query). The queries answer from what the city issued: by batch
// protocol, by RPS, by NFS-e number; a note is cancelled once. What it issued is kept in a folder
// of its own and read back at the next start.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

namespace ginfes_cidade {

// The city's own copy of what Ginfes offers: the schema base, the homologation host (the namespace
// of the operation elements), the fixed header.
inline const std::string kBase = "http://www.ginfes.com.br";
inline const std::string kTipos = kBase + "/tipos_v03.xsd";
inline const std::string kHostHomologacao = "http://homologacao.ginfes.com.br";
inline const std::string kHostProducao = "http://producao.ginfes.com.br";

// The codes of the city's refusals.
inline constexpr const char* kRpsJaConvertido = "E10";   // an RPS of the batch was already converted
inline constexpr const char* kNfseInexistente = "E78";   // no NFS-e of that number was issued here
inline constexpr const char* kNfseJaCancelada = "E79";   // the NFS-e is already cancelled
inline constexpr const char* kProtocoloInexistente = "E86";  // no batch of that protocol
inline constexpr const char* kRpsNaoEncontrado = "E92";  // no NFS-e of that RPS
inline constexpr const char* kNenhumaNfse = "E93";      // the query finds no NFS-e

struct OperacaoGinfes {
  const char* chave;     // the municipality table's operation key
  const char* elemento;  // the operation element, without "ns1:"
  const char* esquema;   // the message's schema
  const char* resposta;  // the answer's namespace file
};
inline const OperacaoGinfes kOperacoes[] = {
    {"Recepcionar", "RecepcionarLoteRpsV3", "servico_enviar_lote_rps_envio_v03.xsd",
     "servico_enviar_lote_rps_resposta_v03.xsd"},
    {"ConsultarSituacao", "ConsultarSituacaoLoteRpsV3", "servico_consultar_situacao_lote_rps_envio_v03.xsd",
     "servico_consultar_situacao_lote_rps_resposta_v03.xsd"},
    {"ConsultarLote", "ConsultarLoteRpsV3", "servico_consultar_lote_rps_envio_v03.xsd",
     "servico_consultar_lote_rps_resposta_v03.xsd"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRpsV3", "servico_consultar_nfse_rps_envio_v03.xsd",
     "servico_consultar_nfse_rps_resposta_v03.xsd"},
    {"ConsultarNFSe", "ConsultarNfseV3", "servico_consultar_nfse_envio_v03.xsd",
     "servico_consultar_nfse_resposta_v03.xsd"},
    {"CancelarNFSe", "CancelarNfseV3", "servico_cancelar_nfse_envio_v03.xsd",
     "servico_cancelar_nfse_resposta_v03.xsd"},
};

inline const OperacaoGinfes& Op(const std::string& chave) {
  for (const OperacaoGinfes& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error(chave);
}

inline fs::path PastaEsquemas() { return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Ginfes"; }
inline std::string Caminho(const std::string& chave) { return "/ServiceGinfesImpl/" + chave; }
inline std::string NsResposta(const std::string& chave) { return kBase + "/" + Op(chave).resposta; }

// The operation as the city offers it, answered in the namespace of the host given.
inline OperacaoDaCidade DaCidade(const std::string& chave, const std::string& host) {
  const OperacaoGinfes& o = Op(chave);
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = std::string("ns1:") + o.elemento;
  op.nameSpace = host;
  op.localNameSpace = chave == std::string("CancelarNFSe") ? orvo::testing::LocalDoNameSpace::NoEnvelope
                                                           : orvo::testing::LocalDoNameSpace::NoElemento;
  op.filhoCabecalho = "arg0";
  op.carregador = {"arg1", Embalagem::Escapado, ""};
  op.esquema = PastaEsquemas() / o.esquema;
  op.assinada = true;
  op.elementoResposta = std::string("ns1:") + o.elemento + "Response";
  op.declaracaoResposta = "xmlns:ns1=\"" + host + "\"";
  return op;
}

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

// The component as a shop of the Ginfes city sets it up: the municipality table ATabela, the files
// saved under APasta (notes in "notas", cancellations in "cancelamentos"), the environment, the
// trusted CA and the test company's certificate (the test PKI's unless given), the issuer, the
// municipality ACodigoIBGE.
inline void PrepararComponenteGinfes(TOrvoNFSeX& ANFSe, const fs::path& APasta, const fs::path& ATabela,
                                     int ACodigoIBGE, dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                                     const fs::path& ACA = orvo::testing::TestPkiDir() / "ca.pem",
                                     const fs::path& APfx = orvo::testing::TestPkiDir() / "company.pfx") {
  PrepararComponenteMunicipal(ANFSe, APasta, ATabela, ACodigoIBGE, "12345", AAmbiente, ACA, APfx);
}

}  // namespace ginfes_cidade

class CidadeGinfes {
 public:
  // The municipality the table names for the city: Franca/SP.
  static constexpr const char* kCodigoIBGE = "3516200";
  static constexpr const char* kNome = "Franca/SP";
  // An RPS of the test company (the certificate's CNPJ) in the city, in the NFS-e INI form.
  static constexpr const char* kFormulario = R"([ide]
Numero=41
Serie=A
SimplesNacional=2
RegimeTributario=3
IncentivadorCultural=2
OutrasInformacoes=Pedido 77
[pre]
Cnpj=11222333000181
IM=12345
Razao=Loja de Teste Ltda
Fantasia=Loja
Ender=Rua A
Numero=10
Bairro=Centro
CodMun=3516200
xMun=Franca
UF=SP
CEP=14400000
Fone=1637220000
Email=loja@teste.com.br
[tom]
CnpjCpf=12345678909
Razao=Maria da Silva & Filhos
Ender=Rua B
Numero=20
Bairro=Centro
CodMun=3516200
xMun=Franca
UF=SP
CEP=14400100
Fone=16988887777
Email=maria@teste.com.br
[ser]
Discriminacao=Manutencao de sistema, plano anual
ItemListaServico=0107
CodTribMun=0107
CodMun=3516200
BaseCalculo=1000
ValorServicos=1000
ValorIss=50
Aliquota=5
)";

  // Listening on the client-certificate port; what it issues is kept in ARegistros (read back now).
  explicit CidadeGinfes(const fs::path& ARegistros) : FRegistros(ARegistros) {
    fs::create_directories(FRegistros);
    Carregar();
    using namespace ginfes_cidade;
    const auto oferecer = [this](const char* chave, std::string (CidadeGinfes::*f)(const std::string&)) {
      FPrefeitura.Oferecer(DaCidade(chave, kHostHomologacao), {[this, f](const std::string& m) {
                             std::lock_guard<std::mutex> trava(FTrava);
                             return (this->*f)(m);
                           }});
    };
    oferecer("Recepcionar", &CidadeGinfes::Recepcionar);
    oferecer("ConsultarSituacao", &CidadeGinfes::ConsultarSituacao);
    oferecer("ConsultarLote", &CidadeGinfes::ConsultarLote);
    oferecer("ConsultarNFSeRps", &CidadeGinfes::ConsultarPorRps);
    oferecer("ConsultarNFSe", &CidadeGinfes::ConsultarNfse);
    oferecer("CancelarNFSe", &CidadeGinfes::Cancelar);
  }

  PrefeituraDeTeste& Prefeitura() { return FPrefeitura; }

  // The municipality table's part for the city: the "Ginfes" provider section with the
  // homologation address of each operation, and the municipality naming it.
  std::string TabelaDeMunicipios() {
    TabelaMunicipal t;
    t.provedor = "Ginfes";
    t.codigoIBGE = kCodigoIBGE;
    t.nome = "Franca";
    t.uf = "SP";
    for (const auto& o : ginfes_cidade::kOperacoes) t.homologacao[o.chave] = FPrefeitura.Url(ginfes_cidade::Caminho(o.chave));
    orvo::testing::TempDir pasta;
    return orvo::testing::ReadFileBytes(GravarTabelaMunicipal(pasta.path() / "tabela.ini", t));
  }

  // The NFS-e issued here, by number (their "CompNfse" as the queries give them).
  std::map<int, std::string> NotasEmitidas() {
    std::lock_guard<std::mutex> trava(FTrava);
    std::map<int, std::string> r;
    for (const auto& [numero, nota] : FNotas) r[numero] = nota.comp;
    return r;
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

  static std::string Ns(const std::string& chave) { return ginfes_cidade::NsResposta(chave); }

  std::string Mensagens(const std::string& elemento, const std::string& chave,
                        const std::vector<std::pair<std::string, std::string>>& mensagens) {
    std::string lista;
    for (const auto& [codigo, texto] : mensagens)
      lista += "<ns4:MensagemRetorno><ns4:Codigo>" + codigo + "</ns4:Codigo><ns4:Mensagem>" + texto +
               "</ns4:Mensagem></ns4:MensagemRetorno>";
    return RespostaAbrasf1(elemento, Ns(chave), ginfes_cidade::kTipos,
                           "<ns4:ListaMensagemRetorno>" + lista + "</ns4:ListaMensagemRetorno>");
  }

  static std::string Agora() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &tm);
    return texto;
  }

  // The NFS-e of an RPS (its InfRps given): the city's number and verification code, the RPS's
  // identification, natures, service and taker, the issuer.
  std::string NfseDoRps(const std::string& rps, int numero, const std::string& cnpj, const std::string& im) {
    using ginfes_cidade::GrupoNoTipos;
    using ginfes_cidade::Primeiro;
    const auto e = [](const std::string& nome, const std::string& conteudo) {
      return conteudo.empty() ? std::string() : "<ns4:" + nome + ">" + conteudo + "</ns4:" + nome + ">";
    };
    const std::string n = std::to_string(numero);
    return "<ns4:CompNfse><ns4:Nfse><ns4:InfNfse Id=\"nfse" + n + "\">" + e("Numero", n) +
           e("CodigoVerificacao", "GINF" + n) + e("DataEmissao", Agora()) + GrupoNoTipos(rps, "IdentificacaoRps") +
           e("DataEmissaoRps", Primeiro(rps, "DataEmissao").substr(0, 10)) +
           e("NaturezaOperacao", Primeiro(rps, "NaturezaOperacao")) +
           e("RegimeEspecialTributacao", Primeiro(rps, "RegimeEspecialTributacao")) +
           e("OptanteSimplesNacional", Primeiro(rps, "OptanteSimplesNacional")) +
           e("IncentivadorCultural", Primeiro(rps, "IncentivadorCultural")) + e("Competencia", Agora()) +
           GrupoNoTipos(rps, "Servico") +
           e("PrestadorServico", e("IdentificacaoPrestador", e("Cnpj", cnpj) + e("InscricaoMunicipal", im))) +
           GrupoNoTipos(rps, "Tomador", "TomadorServico") +
           e("OrgaoGerador", e("CodigoMunicipio", CidadeGinfes::kCodigoIBGE) + e("Uf", "SP")) +
           "</ns4:InfNfse></ns4:Nfse></ns4:CompNfse>";
  }

  std::string Recepcionar(const std::string& m) {
    const std::string cnpj = ginfes_cidade::Primeiro(m, "Cnpj");
    const std::string im = ginfes_cidade::Primeiro(m, "InscricaoMunicipal");
    Lote lote;
    lote.numero = ginfes_cidade::Primeiro(m, "NumeroLote");
    std::vector<std::pair<std::string, std::string>> rps;  // key, InfRps
    const std::regex infRps("<(?:[A-Za-z0-9_]+:)?InfRps[\\s>][\\s\\S]*?</(?:[A-Za-z0-9_]+:)?InfRps>");
    for (auto it = std::sregex_iterator(m.begin(), m.end(), infRps); it != std::sregex_iterator(); ++it) {
      const std::string inf = it->str(0);
      const std::string id = ginfes_cidade::GrupoNoTipos(inf, "IdentificacaoRps");
      const std::string chave = cnpj + "|" + ginfes_cidade::Primeiro(id, "Numero") + "|" +
                                ginfes_cidade::Primeiro(id, "Serie") + "|" + ginfes_cidade::Primeiro(id, "Tipo");
      for (const auto& [numero, nota] : FNotas)
        if (nota.rps == chave)
          lote.mensagens.emplace_back(ginfes_cidade::kRpsJaConvertido,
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
    const std::string protocolo = std::to_string(FLotes.size() + 1) + "00" + lote.numero;
    FLotes[protocolo] = lote;
    GravarLote(protocolo);
    return RespostaAbrasf1("EnviarLoteRpsResposta", Ns("Recepcionar"), ginfes_cidade::kTipos,
                           "<ns3:NumeroLote>" + lote.numero + "</ns3:NumeroLote><ns3:DataRecebimento>" + Agora() +
                               "</ns3:DataRecebimento><ns3:Protocolo>" + protocolo + "</ns3:Protocolo>");
  }

  const Lote* LoteDe(const std::string& m) {
    const auto it = FLotes.find(ginfes_cidade::Primeiro(m, "Protocolo"));
    return it == FLotes.end() ? nullptr : &it->second;
  }

  std::string ConsultarSituacao(const std::string& m) {
    const Lote* lote = LoteDe(m);
    if (!lote)
      return Mensagens("ConsultarSituacaoLoteRpsResposta", "ConsultarSituacao",
                       {{ginfes_cidade::kProtocoloInexistente, "Número do protocolo inexistente."}});
    return SituacaoAbrasf1(Ns("ConsultarSituacao"), ginfes_cidade::kTipos, lote->numero, lote->situacao);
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
                       {{ginfes_cidade::kProtocoloInexistente, "Número do protocolo inexistente."}});
    if (lote->situacao != "4") return Mensagens("ConsultarLoteRpsResposta", "ConsultarLote", lote->mensagens);
    return RespostaAbrasf1("ConsultarLoteRpsResposta", Ns("ConsultarLote"), ginfes_cidade::kTipos, Lista(lote->notas));
  }

  std::string ConsultarPorRps(const std::string& m) {
    const std::string id = ginfes_cidade::GrupoNoTipos(m, "IdentificacaoRps");
    const std::string chave = ginfes_cidade::Primeiro(ginfes_cidade::GrupoNoTipos(m, "Prestador"), "Cnpj") + "|" +
                              ginfes_cidade::Primeiro(id, "Numero") + "|" + ginfes_cidade::Primeiro(id, "Serie") +
                              "|" + ginfes_cidade::Primeiro(id, "Tipo");
    for (const auto& [numero, nota] : FNotas)
      if (nota.rps == chave)
        return RespostaAbrasf1("ConsultarNfseRpsResposta", Ns("ConsultarNFSeRps"), ginfes_cidade::kTipos,
                               ComCancelamento(numero));
    return Mensagens("ConsultarNfseRpsResposta", "ConsultarNFSeRps",
                     {{ginfes_cidade::kRpsNaoEncontrado, "RPS não encontrado."}});
  }

  std::string ConsultarNfse(const std::string& m) {
    const std::string numero = ginfes_cidade::Primeiro(m, "NumeroNfse");
    std::vector<int> achadas;
    for (const auto& [n, nota] : FNotas)
      if (numero.empty() || std::to_string(n) == numero) achadas.push_back(n);
    if (achadas.empty())
      return Mensagens("ConsultarNfseResposta", "ConsultarNFSe", {{ginfes_cidade::kNenhumaNfse, "Nenhuma NFS-e encontrada."}});
    return RespostaAbrasf1("ConsultarNfseResposta", Ns("ConsultarNFSe"), ginfes_cidade::kTipos, Lista(achadas));
  }

  std::string Cancelar(const std::string& m) {
    const std::string numero = ginfes_cidade::Primeiro(m, "Numero");
    int n = 0;
    try {
      n = std::stoi(numero);
    } catch (...) {
    }
    const auto it = FNotas.find(n);
    if (it == FNotas.end())
      return Mensagens("CancelarNfseResposta", "CancelarNFSe",
                       {{ginfes_cidade::kNfseInexistente, "Número da NFS-e inexistente."}});
    if (!it->second.cancelamento.empty())
      return Mensagens("CancelarNfseResposta", "CancelarNFSe",
                       {{ginfes_cidade::kNfseJaCancelada, "Esta NFS-e já está cancelada."}});
    const size_t a = m.find("<Pedido"), b = m.find("</Pedido>");
    const std::string resposta =
        CancelamentoAbrasf1(Ns("CancelarNFSe"), ginfes_cidade::kTipos, m.substr(a, b + 9 - a), Agora());
    const size_t c = resposta.find("<ns4:Confirmacao"), d = resposta.find("</ns4:Confirmacao>");
    it->second.cancelamento = resposta.substr(c, d + 18 - c);
    GravarNota(n);
    return resposta;
  }

  // ---- What the city keeps ------------------------------------------------------------------------

  void GravarNota(int numero) {
    const Nota& n = FNotas.at(numero);
    orvo::testing::WriteFileBytes(FRegistros / ("nfse-" + std::to_string(numero) + ".txt"),
                                  n.rps + "\n" + n.comp + "\n" + n.cancelamento + "\n");
  }
  void GravarLote(const std::string& protocolo) {
    const Lote& l = FLotes.at(protocolo);
    std::string texto = l.numero + "\n" + l.situacao + "\n";
    for (const int n : l.notas) texto += "N" + std::to_string(n) + "\n";
    for (const auto& [codigo, mensagem] : l.mensagens) texto += "M" + codigo + "|" + mensagem + "\n";
    orvo::testing::WriteFileBytes(FRegistros / ("lote-" + protocolo + ".txt"), texto);
  }
  void Carregar() {
    for (const auto& e : fs::directory_iterator(FRegistros)) {
      const std::string nome = e.path().stem().string();
      const std::vector<std::string> linhas = orvo::testing::TextLines(orvo::testing::ReadFileBytes(e.path()));
      if (nome.starts_with("nfse-") && linhas.size() >= 2) {
        FNotas[std::stoi(nome.substr(5))] = {linhas[1], linhas[0], linhas.size() > 2 ? linhas[2] : ""};
      } else if (nome.starts_with("lote-") && linhas.size() >= 2) {
        Lote l{linhas[0], linhas[1], {}, {}};
        for (size_t i = 2; i < linhas.size(); ++i) {
          if (linhas[i].starts_with("N")) l.notas.push_back(std::stoi(linhas[i].substr(1)));
          else if (linhas[i].starts_with("M"))
            l.mensagens.emplace_back(linhas[i].substr(1, linhas[i].find('|') - 1),
                                     linhas[i].substr(linhas[i].find('|') + 1));
        }
        FLotes[nome.substr(5)] = l;
      }
    }
  }

  fs::path FRegistros;
  std::mutex FTrava;
  std::map<int, Nota> FNotas;
  std::map<std::string, Lote> FLotes;
  PrefeituraDeTeste FPrefeitura;  // last: it stops (and stops calling the city) first
};

}  // namespace orvo::nfse::teste
