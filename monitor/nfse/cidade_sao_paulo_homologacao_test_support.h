// monitor/nfse/cidade_sao_paulo_homologacao_test_support.h — São Paulo/SP on its own layout
// (version 1) as a city of the older NFS-e component in the local homologation service (`make
// sefaz-teste`), as the shipped city list names it ("SP") and the shipped provider file "SP.ini"
// reaches it (its row in cidades_anteriores_proprias_b_test_support.h); and Conchal/SP on the same
// layout as Blumenau's NotaBlu speaks it (its own namespace and schemas, the rate in percent), a
// section of the shop's own city list naming it, reached by the shipped "NotaBlu.ini" (its row in
// cidades_anteriores_proprias_h_test_support.h).
//
// The city answers the operations of São Paulo's lotenfe.asmx as they are published (SOAP 1.1,
// each operation's SOAP action — NotaBlu's sources give none, so none is asked there —, the request
// as text in MensagemXML with VersaoSchema 1, the answer as text in RetornoXML): the batch (EnvioLoteRPS, its RPS converted into NFS-e at its reception),
// the batch's information (ConsultaInformacoesLote) and the batch query (ConsultaLote). Before
// reading a request it checks what the city checks: the SOAP action, the client certificate of the
// connection (its CNPJ the sender's, CPFCNPJRemetente), the request against the city's published
// version 1 schema, the request's XML signature (xmlsec1 with the test CA) by that certificate, and
// in a batch the header's count and total and each RPS's own signature (Assinatura: RSA-SHA1 of the
// RPS's fixed-width text, verified by the openssl tool against the signing certificate). A request
// it cannot read is a SOAP fault; what it refuses is an Erro of its answer. An RPS it converted
// before is refused; its NFS-e numbers rise one by one from 1001; what it issued is kept in its
// records folder across restarts. The NFS-e it answers is the RPS it was sent, with the provider as
// the city registered it and the ISS it works out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/xml_document.h"
#include "monitor/nfse/cidades_anteriores_proprias_b_comum_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/conferencia_independente.h"
#include "tests/support/tax_service.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// What tells apart the cities of São Paulo's layout.
struct LeiauteSPDaCidade {
  const char* municipio;
  const char* nome;
  const char* provedor;
  const char* exemplo;
  const char* registros;
  const char* formulario;
  // The row's layout name and the folder of the schemas under the program folder's "schemas".
  const char* leiaute;
  const char* esquemasDoPrograma;
  // The service's namespace, its SOAP actions' start (empty: the layout's sources give none, and
  // none is asked) and its schemas' folder under the shared schemas of the providers.
  const char* ns;
  const char* acoes;
  const char* esquemas;
  // The start of the verification codes it gives.
  const char* prefixoCodigo;
  // The rate as sent: a fraction (0.02) or a percentage (2.00).
  bool aliquotaEmPercentual;
  // The provider as the city registered it.
  const char* enderecoPrestador;
  // The section a shop adds to its city list (empty: the shipped one names the city).
  const char* secaoDaLoja;
};

template <const LeiauteSPDaCidade& L>
class CidadeLeiauteSPDeTeste {
 public:
  static constexpr const char* kMunicipio = L.municipio;
  static constexpr const char* kNome = L.nome;
  static constexpr const char* kProvedor = L.provedor;
  static constexpr const char* kExemplo = L.exemplo;
  static constexpr const char* kRegistros = L.registros;
  // The registration (inscricao municipal, eight digits) the city gave the test company.
  static constexpr const char* kInscricao = "12345678";
  // The event code and the start of the text with which the city refuses an RPS it converted before.
  static constexpr const char* kRpsJaConvertido = "1305";
  static constexpr const char* kMensagemRpsJaConvertido = "RPS ja convertido em NFS-e";
  // An RPS of the test company (the certificate's CNPJ) in the city, in the NFS-e INI form.
  static constexpr const char* kFormulario = L.formulario;

  explicit CidadeLeiauteSPDeTeste(std::filesystem::path ARegistros) : FRegistros(std::move(ARegistros)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    sefaz.server().Route(kCaminho, [this](const orvo::testing::RecordedRequest& r) { return Atender(r); });
  }
  CidadeLeiauteSPDeTeste(const CidadeLeiauteSPDeTeste&) = delete;
  CidadeLeiauteSPDeTeste& operator=(const CidadeLeiauteSPDeTeste&) = delete;

  std::string Url() const { return sefaz.Url(kCaminho); }

  // Its only send: the batch, answered by its information and its query.
  static LinhaCidadeAnterior Linha() {
    LinhaCidadeAnterior l = LinhaDaCidadeAnterior<CidadeLeiauteSPDeTeste>(L.leiaute, L.esquemasDoPrograma, "1");
    l.secaoDaLoja = L.secaoDaLoja;
    return l;
  }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }

 private:
  static constexpr const char* kCaminho = "/ws/lotenfe.asmx";
  static constexpr const char* kNs = L.ns;

  struct Ilegivel {
    std::string motivo;
  };
  struct Recusa {
    std::string codigo, descricao;
    std::string chave = "";  // the RPS's key, where the event is of one RPS
  };

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }

  // An amount as the layout writes it: a whole value without decimals, else two.
  static std::string Valor(double v) {
    char texto[32];
    if (std::fabs(v - std::round(v)) < 0.005) {
      std::snprintf(texto, sizeof texto, "%.0f", v);
    } else {
      std::snprintf(texto, sizeof texto, "%.2f", v);
    }
    return texto;
  }

  // The child of a node by name (any prefix), none when missing.
  static const dfe::TOrvoXmlNode* Filho(const dfe::TOrvoXmlNode* no, const char* nome) {
    return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
  }
  static std::string Texto(const dfe::TOrvoXmlNode* no, const char* nome) {
    const dfe::TOrvoXmlNode* f = Filho(no, nome);
    return f == nullptr ? std::string() : f->Content();
  }
  // The CNPJ or CPF inside a tpCPFCNPJ group.
  static std::string Documento(const dfe::TOrvoXmlNode* grupo) {
    const std::string cnpj = Texto(grupo, "CNPJ");
    return cnpj.empty() ? Texto(grupo, "CPF") : cnpj;
  }

  std::filesystem::path Rascunho(const std::string& nome, const std::string& conteudo) {
    const std::filesystem::path arquivo = FRascunho.path() / (std::to_string(++FRascunhos) + "-" + nome);
    orvo::testing::WriteFileBytes(arquivo, conteudo);
    return arquivo;
  }

  // The request of an operation as the service reads it: the SOAP 1.1 operation with its SOAP
  // action, its MensagemXML validated against the published schema and its XML signature verified;
  // the sender the connection's certificate holder. Its signing certificate in `certificado`.
  std::unique_ptr<dfe::TOrvoXmlDocument> Pedido(const orvo::testing::RecordedRequest& r, const std::string& operacao,
                                                const std::string& acao, const std::string& raiz,
                                                const std::string& esquema, std::filesystem::path& certificado) {
    if (r.Header("Content-Type").rfind("text/xml", 0) != 0)
      throw Ilegivel{"content type " + r.Header("Content-Type") + ", not SOAP 1.1"};
    if (*L.acoes != 0 && r.Header("SOAPAction") != "\"" + std::string(L.acoes) + acao + "\"")
      throw Ilegivel{"SOAP action " + r.Header("SOAPAction") + " for " + operacao};
    dfe::TOrvoXmlDocument envelope;
    try {
      envelope.LoadFromXml(r.body);
    } catch (const std::exception& e) {
      throw Ilegivel{std::string("the envelope does not parse: ") + e.what()};
    }
    const dfe::TOrvoXmlNode* op = Filho(Filho(envelope.Root(), "Body"), (operacao + "Request").c_str());
    if (op == nullptr) throw Ilegivel{"no " + operacao + "Request in the body"};
    if (Texto(op, "VersaoSchema") != "1") throw Ilegivel{"VersaoSchema '" + Texto(op, "VersaoSchema") + "'"};
    const std::string mensagem = Texto(op, "MensagemXML");
    if (mensagem.empty()) throw Ilegivel{"no MensagemXML"};
    const std::filesystem::path arquivo = Rascunho(raiz + ".xml", mensagem);
    const auto validacao = orvo::testing::RunCommand(
        "xmllint --noout --nonet --schema '" +
            (orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / L.esquemas / esquema).string() + "' '" +
            arquivo.string() + "'",
        true);
    if (validacao.status != 0) throw Recusa{"1001", "Erro de schema: " + validacao.output.substr(0, 400)};
    auto doc = std::make_unique<dfe::TOrvoXmlDocument>();
    doc->LoadFromXml(mensagem);
    if (doc->Root() == nullptr || doc->Root()->Name() != raiz) throw Ilegivel{"no " + raiz};
    const auto assinatura = orvo::testing::RunCommand(
        "xmlsec1 --verify --trusted-pem '" + (orvo::testing::TestPkiDir() / "ca.pem").string() + "' '" +
            arquivo.string() + "'",
        true);
    if (assinatura.status != 0) throw Recusa{"1057", "Assinatura do pedido invalida"};
    // The signing certificate, for the RPS's own signatures, and the sender its holder.
    std::smatch m;
    if (!std::regex_search(mensagem, m, std::regex("<(?:\\w+:)?X509Certificate>([^<]+)</")))
      throw Recusa{"1057", "Assinatura do pedido sem certificado"};
    std::string base64 = m.str(1), pem = "-----BEGIN CERTIFICATE-----\n";
    base64.erase(std::remove_if(base64.begin(), base64.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                 base64.end());
    for (size_t i = 0; i < base64.size(); i += 64) pem += base64.substr(i, 64) + "\n";
    certificado = Rascunho("certificado.pem", pem + "-----END CERTIFICATE-----\n");
    const std::string remetente = Documento(Filho(Filho(doc->Root(), "Cabecalho"), "CPFCNPJRemetente"));
    if (remetente.empty() || !std::regex_search(r.client_certificate_subject, std::regex("CN=[^,]*:" + remetente + "(,|$)")))
      throw Recusa{"1050", "Remetente " + remetente + " nao e o titular do certificado (" + r.client_certificate_subject + ")"};
    const auto titular = orvo::testing::RunCommand("openssl x509 -noout -subject -in '" + certificado.string() + "'", true);
    if (titular.output.find(":" + remetente) == std::string::npos)
      throw Recusa{"1057", "O pedido nao foi assinado pelo remetente " + remetente};
    return doc;
  }

  // The RPS's own signature text: registration (8), series (5), number (12), date (yyyymmdd),
  // taxation, status, ISS withheld (S/N), services and deductions in cents (15 each), service code
  // (5), taker indicator (1 CPF, 2 CNPJ, 3 none) and document (14), as the city publishes it.
  static std::string TextoDaAssinatura(const dfe::TOrvoXmlNode* rps) {
    const dfe::TOrvoXmlNode* chave = Filho(rps, "ChaveRPS");
    const auto zeros = [](const std::string& v, size_t n) { return std::string(v.size() < n ? n - v.size() : 0, '0') + v; };
    const auto centavos = [&zeros](const std::string& v) {
      return zeros(std::to_string(static_cast<long long>(std::llround(std::stod(v.empty() ? "0" : v) * 100))), 15);
    };
    std::string serie = Texto(chave, "SerieRPS");
    serie.resize(5, ' ');
    std::string data = Texto(rps, "DataEmissao");
    data.erase(std::remove(data.begin(), data.end(), '-'), data.end());
    const dfe::TOrvoXmlNode* tomador = Filho(rps, "CPFCNPJTomador");
    const std::string cpf = Texto(tomador, "CPF"), cnpj = Texto(tomador, "CNPJ");
    return zeros(Texto(chave, "InscricaoPrestador"), 8) + serie + zeros(Texto(chave, "NumeroRPS"), 12) + data +
           Texto(rps, "TributacaoRPS") + Texto(rps, "StatusRPS") + (Texto(rps, "ISSRetido") == "true" ? "S" : "N") +
           centavos(Texto(rps, "ValorServicos")) + centavos(Texto(rps, "ValorDeducoes")) +
           zeros(Texto(rps, "CodigoServico"), 5) + (!cpf.empty() ? "1" : !cnpj.empty() ? "2" : "3") +
           zeros(!cpf.empty() ? cpf : cnpj, 14);
  }
  static std::string Base64Decodificado(const std::string& texto) {
    static const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    int valor = 0, bits = -8;
    for (const char c : texto) {
      const size_t p = alfabeto.find(c);
      if (p == std::string::npos) break;
      valor = (valor << 6) + static_cast<int>(p);
      bits += 6;
      if (bits >= 0) {
        r += static_cast<char>((valor >> bits) & 0xFF);
        bits -= 8;
      }
    }
    return r;
  }

  // The NFS-e of a record, in the layout's tpNFe (without its element).
  static std::string Nfe(const std::map<std::string, std::string>& e) { return e.at("nfe"); }

  // The batch's RPS converted into NFS-e (new records), or the refusal of an RPS converted before
  // or of one whose signature does not hold.
  std::vector<std::map<std::string, std::string>> Converter(const dfe::TOrvoXmlDocument& pedido,
                                                            const std::filesystem::path& certificado,
                                                            const std::string& lote, const std::string& titular) {
    const dfe::TOrvoXmlNode* cabecalho = Filho(pedido.Root(), "Cabecalho");
    const std::string remetente = Documento(Filho(cabecalho, "CPFCNPJRemetente"));
    const dfe::TOrvoXmlNodeArray lista = pedido.Root()->Childrens().FindAllAnyNs("RPS");
    if (std::to_string(lista.size()) != Texto(cabecalho, "QtdRPS"))
      throw Recusa{"1016", "QtdRPS " + Texto(cabecalho, "QtdRPS") + " difere dos " + std::to_string(lista.size()) + " RPS do lote"};
    double total = 0;
    for (const dfe::TOrvoXmlNode* rps : lista) total += std::stod(Texto(rps, "ValorServicos"));
    if (std::fabs(total - std::stod(Texto(cabecalho, "ValorTotalServicos"))) > 0.005)
      throw Recusa{"1017", "ValorTotalServicos " + Texto(cabecalho, "ValorTotalServicos") + " difere da soma dos RPS"};
    int ultima = 1000;
    for (const auto& e : FEmitidas) ultima = std::max(ultima, std::stoi(e.at("numero")));
    std::vector<std::map<std::string, std::string>> notas;
    for (const dfe::TOrvoXmlNode* rps : lista) {
      const dfe::TOrvoXmlNode* chave = Filho(rps, "ChaveRPS");
      const std::string inscricao = Texto(chave, "InscricaoPrestador"), serie = Texto(chave, "SerieRPS"),
                        numero_rps = Texto(chave, "NumeroRPS");
      const std::string chave_rps = "<ChaveRPS><InscricaoPrestador>" + inscricao + "</InscricaoPrestador><SerieRPS>" +
                                    EscaparTextoDaCidade(serie) + "</SerieRPS><NumeroRPS>" + numero_rps + "</NumeroRPS></ChaveRPS>";
      if (inscricao != kInscricao)
        throw Recusa{"1207", "Inscricao " + inscricao + " nao e a do remetente " + remetente, chave_rps};
      if (const std::string achado = orvo::testing::ConferirAssinaturaRsaSha1(
              TextoDaAssinatura(rps), Base64Decodificado(Texto(rps, "Assinatura")), certificado);
          !achado.empty())
        throw Recusa{"1206", "Assinatura do RPS invalida", chave_rps};
      for (const auto& e : FEmitidas)
        if (e.at("im") == inscricao && e.at("serie") == serie && e.at("rps") == numero_rps)
          throw Recusa{kRpsJaConvertido,
                       std::string(kMensagemRpsJaConvertido) + ": o RPS " + numero_rps + " serie " + serie +
                           " ja gerou a NFS-e " + e.at("numero"),
                       chave_rps};
      const std::string numero = std::to_string(++ultima);
      const std::string codigo = L.prefixoCodigo + std::string(6 - std::min<size_t>(6, numero.size()), '0') + numero;
      const double servicos = std::stod(Texto(rps, "ValorServicos")), deducoes = std::stod(Texto(rps, "ValorDeducoes"));
      const double aliquota = std::stod(Texto(rps, "AliquotaServicos")) / (L.aliquotaEmPercentual ? 100 : 1);
      const dfe::TOrvoXmlNode* tomador = Filho(rps, "CPFCNPJTomador");
      const std::string documento = Texto(tomador, "CPF").empty() ? "<CNPJ>" + Texto(tomador, "CNPJ") + "</CNPJ>"
                                                                   : "<CPF>" + Texto(tomador, "CPF") + "</CPF>";
      const dfe::TOrvoXmlNode* endereco = Filho(rps, "EnderecoTomador");
      std::string endereco_tomador;
      for (const char* campo : {"TipoLogradouro", "Logradouro", "NumeroEndereco", "ComplementoEndereco", "Bairro", "Cidade", "UF", "CEP"})
        if (const std::string v = Texto(endereco, campo); !v.empty())
          endereco_tomador += std::string("<") + campo + ">" + EscaparTextoDaCidade(v) + "</" + campo + ">";
      std::string nfe = "<ChaveNFe><InscricaoPrestador>" + inscricao + "</InscricaoPrestador><NumeroNFe>" + numero +
                        "</NumeroNFe><CodigoVerificacao>" + codigo + "</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>" +
                        AgoraNaCidade("%Y-%m-%dT%H:%M:%S") + "</DataEmissaoNFe><NumeroLote>" + lote + "</NumeroLote>" + chave_rps +
                        "<TipoRPS>" + Texto(rps, "TipoRPS") + "</TipoRPS><DataEmissaoRPS>" + Texto(rps, "DataEmissao") +
                        "</DataEmissaoRPS><CPFCNPJPrestador><CNPJ>" + remetente + "</CNPJ></CPFCNPJPrestador>"
                        "<RazaoSocialPrestador>" + EscaparTextoDaCidade(titular) + "</RazaoSocialPrestador>" + L.enderecoPrestador +
                        "<StatusNFe>N</StatusNFe><TributacaoNFe>" + Texto(rps, "TributacaoRPS") +
                        "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>" + Valor(servicos) +
                        "</ValorServicos><ValorDeducoes>" + Valor(deducoes) + "</ValorDeducoes><CodigoServico>" +
                        Texto(rps, "CodigoServico") + "</CodigoServico><AliquotaServicos>" + Texto(rps, "AliquotaServicos") +
                        "</AliquotaServicos><ValorISS>" + Valor(std::round((servicos - deducoes) * aliquota * 100) / 100) +
                        "</ValorISS><ValorCredito>0</ValorCredito><ISSRetido>" + Texto(rps, "ISSRetido") +
                        "</ISSRetido><CPFCNPJTomador>" + documento + "</CPFCNPJTomador>";
      if (const std::string razao = Texto(rps, "RazaoSocialTomador"); !razao.empty())
        nfe += "<RazaoSocialTomador>" + EscaparTextoDaCidade(razao) + "</RazaoSocialTomador>";
      if (!endereco_tomador.empty()) nfe += "<EnderecoTomador>" + endereco_tomador + "</EnderecoTomador>";
      if (const std::string email = Texto(rps, "EmailTomador"); !email.empty())
        nfe += "<EmailTomador>" + EscaparTextoDaCidade(email) + "</EmailTomador>";
      nfe += "<Discriminacao>" + EscaparTextoDaCidade(Texto(rps, "Discriminacao")) + "</Discriminacao>";
      notas.push_back({{"numero", numero}, {"codigo", codigo}, {"im", inscricao}, {"serie", serie}, {"rps", numero_rps},
                       {"lote", lote}, {"cnpj", remetente}, {"nfe", nfe}});
    }
    for (const auto& n : notas) FEmitidas.push_back(n);
    Guardar();
    return notas;
  }
  void Guardar() { GuardarEmitidasDaCidade(Arquivo(), FEmitidas); }
  std::string NovoLote() const {
    long long ultimo = 0;
    for (const auto& e : FEmitidas) ultimo = std::max(ultimo, std::stoll(e.at("lote")));
    return std::to_string(ultimo + 1);
  }
  static std::string Titular(const std::string& assunto) {
    std::smatch m;
    return std::regex_search(assunto, m, std::regex("CN=([^,:]*):")) ? m[1].str() : std::string();
  }

  static orvo::testing::CannedResponse Resposta(const std::string& operacao, const std::string& retorno) {
    return orvo::testing::CannedResponse::Text(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soap:Body><" + operacao + "Response xmlns=\"" + kNs + "\"><RetornoXML>" +
            EscaparTextoDaCidade("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + retorno) + "</RetornoXML></" + operacao +
            "Response></soap:Body></soap:Envelope>",
        "text/xml; charset=utf-8");
  }
  static std::string Cabecalho(bool sucesso, const std::string& informacoes = "") {
    return std::string("<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>") + (sucesso ? "true" : "false") + "</Sucesso>" +
           informacoes + "</Cabecalho>";
  }
  static std::string Erro(const Recusa& r) {
    return "<Erro xmlns=\"\"><Codigo>" + r.codigo + "</Codigo><Descricao>" + EscaparTextoDaCidade(r.descricao.substr(0, 300)) +
           "</Descricao>" + r.chave + "</Erro>";
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    struct Operacao {
      const char* nome;
      const char* acao;
      const char* raiz;
      const char* esquema;
      const char* retorno;
    };
    static const Operacao operacoes[] = {
        {"EnvioLoteRPS", "envioLoteRPS", "PedidoEnvioLoteRPS", "PedidoEnvioLoteRPS_v01.xsd", "RetornoEnvioLoteRPS"},
        {"ConsultaInformacoesLote", "consultaInformacoesLote", "PedidoInformacoesLote", "PedidoInformacoesLote_v01.xsd",
         "RetornoInformacoesLote"},
        {"ConsultaLote", "consultaLote", "PedidoConsultaLote", "PedidoConsultaLote_v01.xsd", "RetornoConsulta"}};
    const Operacao* op = nullptr;
    for (const Operacao& o : operacoes)
      if (op == nullptr && r.body.find(std::string(o.nome) + "Request") != std::string::npos) op = &o;
    const std::lock_guard<std::mutex> trava(FTrava);
    if (op == nullptr) {
      FRecusas.push_back("no operation of the service in the body");
      return FalhaSoap11DaCidade(FRecusas.back());
    }
    const std::string nome = op->nome, retorno = op->retorno;
    try {
      std::filesystem::path certificado;
      const auto pedido = Pedido(r, nome, op->acao, op->raiz, op->esquema, certificado);
      const dfe::TOrvoXmlNode* cabecalho = Filho(pedido->Root(), "Cabecalho");
      const std::string remetente = Documento(Filho(cabecalho, "CPFCNPJRemetente"));
      if (nome == "EnvioLoteRPS") {
        const std::string lote = NovoLote();
        const auto notas = Converter(*pedido, certificado, lote, Titular(r.client_certificate_subject));
        std::string chaves;
        for (const auto& n : notas)
          chaves += "<ChaveNFeRPS xmlns=\"\"><ChaveNFe><InscricaoPrestador>" + n.at("im") +
                    "</InscricaoPrestador><NumeroNFe>" + n.at("numero") + "</NumeroNFe><CodigoVerificacao>" +
                    n.at("codigo") + "</CodigoVerificacao></ChaveNFe><ChaveRPS><InscricaoPrestador>" + n.at("im") +
                    "</InscricaoPrestador><SerieRPS>" + EscaparTextoDaCidade(n.at("serie")) + "</SerieRPS><NumeroRPS>" + n.at("rps") +
                    "</NumeroRPS></ChaveRPS></ChaveNFeRPS>";
        return Resposta(nome, "<RetornoEnvioLoteRPS xmlns=\"" + std::string(kNs) + "\">" +
                                  Cabecalho(true, Informacoes(lote, remetente, notas.size())) + chaves +
                                  "</RetornoEnvioLoteRPS>");
      }
      const std::string lote = Texto(cabecalho, "NumeroLote");
      std::vector<std::map<std::string, std::string>> do_lote;
      for (const auto& e : FEmitidas)
        if (e.at("lote") == lote && e.at("cnpj") == remetente) do_lote.push_back(e);
      if (do_lote.empty()) throw Recusa{"1308", "Lote " + lote + " nao encontrado para o remetente " + remetente};
      if (nome == "ConsultaInformacoesLote")
        return Resposta(nome, "<RetornoInformacoesLote xmlns=\"" + std::string(kNs) + "\">" +
                                  Cabecalho(true, Informacoes(lote, remetente, do_lote.size())) + "</RetornoInformacoesLote>");
      std::string nfes;
      for (const auto& e : do_lote) nfes += "<NFe xmlns=\"\">" + Nfe(e) + "</NFe>";
      return Resposta(nome, "<RetornoConsulta xmlns=\"" + std::string(kNs) + "\">" + Cabecalho(true) + nfes +
                                "</RetornoConsulta>");
    } catch (const Ilegivel& i) {
      FRecusas.push_back(nome + ": " + i.motivo);
      return FalhaSoap11DaCidade(FRecusas.back());
    } catch (const Recusa& e) {
      FRecusas.push_back(nome + ": " + e.codigo + " " + e.descricao);
      return Resposta(nome, "<" + retorno + " xmlns=\"" + std::string(kNs) + "\">" + Cabecalho(false) + Erro(e) + "</" +
                                retorno + ">");
    }
  }
  std::string Informacoes(const std::string& lote, const std::string& remetente, size_t notas) const {
    double total = 0;
    std::string data;
    for (const auto& e : FEmitidas)
      if (e.at("lote") == lote) {
        std::smatch m;
        const std::string& nfe = e.at("nfe");
        if (std::regex_search(nfe, m, std::regex("<ValorServicos>([^<]*)</"))) total += std::stod(m.str(1));
        if (std::regex_search(nfe, m, std::regex("<DataEmissaoNFe>([^<]*)</"))) data = m.str(1);
      }
    return "<InformacoesLote><NumeroLote>" + lote + "</NumeroLote><InscricaoPrestador>" + kInscricao +
           "</InscricaoPrestador><CPFCNPJRemetente><CNPJ>" + remetente + "</CNPJ></CPFCNPJRemetente><DataEnvioLote>" +
           (data.empty() ? AgoraNaCidade("%Y-%m-%dT%H:%M:%S") : data) + "</DataEnvioLote><QtdNotasProcessadas>" +
           std::to_string(notas) + "</QtdNotasProcessadas><TempoProcessamento>0</TempoProcessamento><ValorTotalServicos>" +
           Valor(total) + "</ValorTotalServicos></InformacoesLote>";
  }

  std::filesystem::path FRegistros;
  orvo::testing::TempDir FRascunho;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  std::vector<std::string> FRecusas;
  int FRascunhos = 0;

 public:
  // Last, so it stops answering before anything its answers read goes.
  orvo::testing::TaxServiceStandIn sefaz;
};

// São Paulo: the shipped city list's section, the city's actions and version 1 schemas.
inline constexpr LeiauteSPDaCidade kLeiauteSaoPaulo = {
    "3550308", "São Paulo/SP", "SP", "nfse-sp-exemplo.ini", "nfse-sp",
    // An RPS of the test company (the certificate's CNPJ) in São Paulo: its service code is of the
    // city's list (five digits).
      "[ide]\r\nNumero=41\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=12345678\r\nRazao=Empresa Teste\r\nCodMun=3550308\r\nUF=SP\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3550308\r\nUF=SP\r\nCEP=01001000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=02660\r\nCodTribMun=02660\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3550308\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n",
    "São Paulo 1", "ISSSaoPaulo/1.00", "http://www.prefeitura.sp.gov.br/nfe", "http://www.prefeitura.sp.gov.br/nfe/ws/",
    "ISSSaoPaulo", "SP", false,
    "<EnderecoPrestador><TipoLogradouro>R</TipoLogradouro><Logradouro>LIBERO BADARO</Logradouro>"
    "<NumeroEndereco>100</NumeroEndereco><Bairro>CENTRO</Bairro><Cidade>3550308</Cidade><UF>SP</UF>"
    "<CEP>1002000</CEP></EnderecoPrestador>",
    ""};
using CidadeSaoPauloDeTeste = CidadeLeiauteSPDeTeste<kLeiauteSaoPaulo>;

// NotaBlu in Conchal/SP, a municipality the shipped list has no section of (nor any of NotaBlu's):
// the shop's own section names the provider; Blumenau's namespace and schemas, no SOAP action.
inline constexpr LeiauteSPDaCidade kLeiauteNotaBlu = {
    "3512209", "Conchal/SP", "NotaBlu", "nfse-notablu-exemplo.ini", "nfse-notablu",
    // An RPS of the test company in Conchal: the rate in percent, as NotaBlu sends it; no e-mail of
    // the taker, which Blumenau's published schema lets no address pass.
    "[ide]\r\nNumero=41\r\nSerie=A\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=12345678\r\nRazao=Empresa Teste\r\nCodMun=3512209\r\nUF=SP\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
    "CodMun=3512209\r\nUF=SP\r\nCEP=13835000\r\n"
    "[ser]\r\nItemListaServico=0107\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3512209\r\n"
    "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n",
    "NotaBlu 1", "NotaBlu/1.00", "http://nfse.blumenau.sc.gov.br", "", "_other/BLUMENAU_SC", "NB", true,
    "<EnderecoPrestador><TipoLogradouro>R</TipoLogradouro><Logradouro>FRANCISCO GLICERIO</Logradouro>"
    "<NumeroEndereco>200</NumeroEndereco><Bairro>CENTRO</Bairro><Cidade>3512209</Cidade><UF>SP</UF>"
    "<CEP>13835000</CEP></EnderecoPrestador>",
    "[3512209]\r\nProvedor=NotaBlu\r\nNome=Conchal\r\nUF=SP\r\n"};
using CidadeNotaBluDeTeste = CidadeLeiauteSPDeTeste<kLeiauteNotaBlu>;

}  // namespace orvo::monitor::teste
