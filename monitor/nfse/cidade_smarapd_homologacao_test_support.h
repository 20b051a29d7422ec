// monitor/nfse/cidade_smarapd_homologacao_test_support.h — a city of the older NFS-e component on
// SMARAPD's own layout in the local homologation service (`make sefaz-teste`): Guarapari/ES, as the
// shipped city list names it ("Smarapd", the folder of its services) and as the shipped provider
// file "Smarapd.ini" reaches it (its row in cidades_anteriores_proprias_b_test_support.h).
//
// The city answers SMARAPD's services as they are published (SOAP 1.1, an empty SOAP action, the
// namespace http://webservices.sil.com/, every answer as text in "return", plain HTTP):
// WSEntrada's nfdEntrada takes a batch (tbnfd, one nfd) and answers its receipt, issuing the note
// at once; WSSaida's nfdSaida takes the receipt and answers the batch's NFS-e (tbnfd/nfdok). It
// checks what the service checks: the SOAP envelope and operation,
// the login of every call (cpfUsuario of a registered user and hashSenha, the SHA-1 of the user's
// password in Base64, computed here by the openssl tool), that the issuer's registration is the
// user's, and the record the layout describes (every element there, numbers, dates and amounts
// readable — SMARAPD's only published schema was inferred from one instance and leaves out
// elements the record carries, so it cannot be the judge). A request it cannot read is a SOAP
// fault; what it refuses is its "Erro:" text in "return". An RPS it converted before is refused;
// its NFS-e numbers rise one by one from 1001; what it issued is kept in its records folder across
// restarts. The NFS-e it answers is the record it was sent (taker, items, values as declared), with
// the provider as the city registered it and the ISS the city works out.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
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

class CidadeSmarapdDeTeste {
 public:
  static constexpr const char* kMunicipio = "3202405";
  static constexpr const char* kNome = "Guarapari/ES";
  static constexpr const char* kProvedor = "Smarapd";
  // The example RPS the service writes beside its records, and the folder of what the city issued.
  static constexpr const char* kExemplo = "nfse-smarapd-exemplo.ini";
  static constexpr const char* kRegistros = "nfse-smarapd";
  // The user the city registered for the test company: its CPF, password and the registration
  // (inscricao municipal) it issues under.
  static constexpr const char* kUsuario = "52998224725";
  static constexpr const char* kSenha = "homologa-guarapari";
  static constexpr const char* kInscricao = "12345";
  // The start of the city's refusal of an RPS it converted before.
  static constexpr const char* kRpsJaConvertido = "Erro: RPS ja convertido";
  // An RPS of the test company in Guarapari, in the NFS-e INI form, with the city-hall login.
  static constexpr const char* kFormulario =
      "[ide]\r\nNumero=41\r\nSerie=1\r\nSimplesNacional=2\r\nRegimeTributario=3\r\n"
      "UsuarioWeb=52998224725\r\nSenhaWeb=homologa-guarapari\r\n"
      "[pre]\r\nCnpj=11222333000181\r\nIM=12345\r\nRazao=Empresa Teste\r\nCodMun=3202405\r\nUF=ES\r\n"
      "[tom]\r\nCnpjCpf=12345678909\r\nRazao=Cliente Teste\r\nEnder=Rua B\r\nNumero=5\r\nBairro=Centro\r\n"
      "CodMun=3202405\r\nUF=ES\r\nCEP=29200000\r\nEmail=cliente@example.com\r\n"
      "[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\nCodMun=3202405\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n";

  explicit CidadeSmarapdDeTeste(std::filesystem::path ARegistros)
      : FRegistros(std::move(ARegistros)),
        FHashSenha(orvo::testing::ResumoPeloOpenssl(kSenha, orvo::testing::AlgoritmoResumo::SHA1,
                                                    orvo::testing::FormaResumo::Base64)) {
    for (const auto& r : nfse::teste::LerRegistrosDaCidade(Arquivo())) FEmitidas.push_back(r);
    for (const char* servico : {"WSEntrada", "WSSaida"})
      sefaz.server().Route(std::string(kPasta) + servico,
                           [this](const orvo::testing::RecordedRequest& r) { return Atender(r); });
  }
  CidadeSmarapdDeTeste(const CidadeSmarapdDeTeste&) = delete;
  CidadeSmarapdDeTeste& operator=(const CidadeSmarapdDeTeste&) = delete;

  // The folder of the city's services, as the city list holds it (the provider file adds each
  // service's name): plain HTTP, as the city publishes it.
  std::string Url() const { return sefaz.HttpUrl(kPasta); }

  // Its only send: the batch, answered by its receipt.
  static LinhaCidadeAnterior Linha() {
    return LinhaDaCidadeAnterior<CidadeSmarapdDeTeste>("SMARAPD 1.00", "SmarAPD", "1");
  }

  // The requests the city refused and why.
  std::vector<std::string> Recusas() const {
    const std::lock_guard<std::mutex> trava(FTrava);
    return FRecusas;
  }

 private:
  static constexpr const char* kPasta = "/tbwhomolog/services/";
  static constexpr const char* kNsServico = "http://webservices.sil.com/";
  // The provider as the city registered it: the letterhead lines its notes carry.
  static constexpr const char* kTimbre1 = "EMPRESA TESTE LTDA";
  static constexpr const char* kTimbre2 = "Rua Joaquim da Silva Lima, 100 - Centro";
  static constexpr const char* kTimbre3 = "Centro - Guarapari - ES";
  static constexpr const char* kCnpj = "11222333000181";

  std::filesystem::path Arquivo() const { return FRegistros / "emitidas.xml"; }

  static std::string Decimal(double v, char separador) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.2f", v);
    std::string r = texto;
    std::replace(r.begin(), r.end(), '.', separador);
    return r;
  }

  // A request the service cannot read: a SOAP 1.1 fault.
  struct Ilegivel {
    std::string motivo;
  };
  // What the service refuses in a request it read: its "Erro:" text.
  struct Recusa {
    std::string texto;
  };

  // The children of an element by name, each one's text; a missing one is not there.
  static std::map<std::string, std::string> Filhos(const dfe::TOrvoXmlNode& no) {
    std::map<std::string, std::string> r;
    for (const dfe::TOrvoXmlNode* f : no.Childrens()) r.emplace(f->Name(), f->Content());
    return r;
  }
  static const std::string& Campo(const std::map<std::string, std::string>& campos, const std::string& nome) {
    const auto i = campos.find(nome);
    if (i == campos.end()) throw Recusa{"Erro: elemento " + nome + " ausente"};
    return i->second;
  }
  // An amount of the layout ("1234,56"); anything else is refused, naming the element.
  static double Quantia(const std::map<std::string, std::string>& campos, const std::string& nome) {
    const std::string& v = Campo(campos, nome);
    if (!std::regex_match(v, std::regex("-?[0-9]{1,13},[0-9]{2}")))
      throw Recusa{"Erro: valor invalido em " + nome + ": '" + v + "'"};
    std::string ponto = v;
    std::replace(ponto.begin(), ponto.end(), ',', '.');
    return std::stod(ponto);
  }
  static void Data(const std::map<std::string, std::string>& campos, const std::string& nome) {
    const std::string& v = Campo(campos, nome);
    std::smatch m;
    if (!std::regex_match(v, m, std::regex("([0-9]{2})/([0-9]{2})/([0-9]{4})")))
      throw Recusa{"Erro: data invalida em " + nome + ": '" + v + "'"};
    std::tm tm{};
    tm.tm_mday = std::stoi(m[1].str());
    tm.tm_mon = std::stoi(m[2].str()) - 1;
    tm.tm_year = std::stoi(m[3].str()) - 1900;
    tm.tm_hour = 12;
    const std::tm lido = tm;
    if (timegm(&tm) == -1 || tm.tm_mday != lido.tm_mday || tm.tm_mon != lido.tm_mon || lido.tm_year < 0)
      throw Recusa{"Erro: data invalida em " + nome + ": '" + v + "'"};
  }
  static void Digitos(const std::map<std::string, std::string>& campos, const std::string& nome, bool vazio = false) {
    const std::string& v = Campo(campos, nome);
    if (!std::regex_match(v, std::regex(vazio ? "[0-9]*" : "[0-9]+")))
      throw Recusa{"Erro: numero invalido em " + nome + ": '" + v + "'"};
  }

  // The operation's element in the SOAP 1.1 body and its parameters, each one's text.
  static std::map<std::string, std::string> Parametros(const orvo::testing::RecordedRequest& r, const std::string& operacao) {
    if (r.Header("Content-Type").rfind("text/xml", 0) != 0)
      throw Ilegivel{"content type " + r.Header("Content-Type") + ", not SOAP 1.1"};
    const std::string acao = r.Header("SOAPAction");
    if (!acao.empty() && acao != "\"\"") throw Ilegivel{"SOAP action " + acao + ", the service's is empty"};
    dfe::TOrvoXmlDocument doc;
    try {
      doc.LoadFromXml(r.body);
    } catch (const std::exception& e) {
      throw Ilegivel{std::string("the envelope does not parse: ") + e.what()};
    }
    const dfe::TOrvoXmlNode* envelope = doc.Root();
    if (envelope == nullptr || envelope->Name() != "Envelope" ||
        r.body.find("\"http://schemas.xmlsoap.org/soap/envelope/\"") == std::string::npos)
      throw Ilegivel{"no SOAP 1.1 envelope"};
    const dfe::TOrvoXmlNode* corpo = envelope->Childrens().FindAnyNs("Body");
    const dfe::TOrvoXmlNode* op = corpo == nullptr ? nullptr : corpo->Childrens().FindAnyNs(operacao);
    if (op == nullptr) throw Ilegivel{"no " + operacao + " in the body"};
    std::string prefixo;
    orvo::testing::TaxServiceStandIn::FindOpening(r.body, operacao, 0, prefixo);
    const std::string declaracao = prefixo.empty() ? "xmlns" : "xmlns:" + prefixo.substr(0, prefixo.size() - 1);
    if (r.body.find(declaracao + "=\"" + kNsServico + "\"") == std::string::npos)
      throw Ilegivel{operacao + " outside the namespace " + kNsServico};
    return Filhos(*op);
  }
  // The login every operation but the address carries; the user's registration.
  std::string Conferir(const std::map<std::string, std::string>& p) const {
    const auto usuario = p.find("cpfUsuario"), hash = p.find("hashSenha");
    if (usuario == p.end() || hash == p.end()) throw Ilegivel{"no cpfUsuario or hashSenha"};
    if (usuario->second != kUsuario || hash->second != FHashSenha)
      throw Recusa{"Erro: Usuario ou senha invalidos"};
    return kInscricao;
  }
  // A message of a parameter: the text of an XML document of its own.
  static std::unique_ptr<dfe::TOrvoXmlDocument> Documento(const std::map<std::string, std::string>& p,
                                                          const std::string& nome, const std::string& raiz) {
    const auto i = p.find(nome);
    if (i == p.end()) throw Ilegivel{"no " + nome};
    auto doc = std::make_unique<dfe::TOrvoXmlDocument>();
    try {
      doc->LoadFromXml(i->second);
    } catch (const std::exception& e) {
      throw Recusa{"Erro: XML invalido em " + nome + ": " + e.what()};
    }
    if (doc->Root() == nullptr || doc->Root()->Name() != raiz) throw Recusa{"Erro: " + nome + " sem " + raiz};
    return doc;
  }

  // The elements of the layout's record, every one there (their order and the fields of the
  // services and instalments included) and the numbers, dates and amounts readable.
  static void ConferirRegistro(const std::map<std::string, std::string>& c) {
    for (const char* nome :
         {"numeronfd", "codseriedocumento", "codnaturezaoperacao", "codigocidade", "inscricaomunicipalemissor",
          "dataemissao", "razaotomador", "tppessoa", "nomefantasiatomador", "enderecotomador", "numeroendereco",
          "cidadetomador", "estadotomador", "paistomador", "fonetomador", "faxtomador", "ceptomador", "bairrotomador",
          "emailtomador", "cpfcnpjtomador", "inscricaoestadualtomador", "inscricaomunicipaltomador", "observacao",
          "tbfatura", "tbservico", "razaotransportadora", "cpfcnpjtransportadora", "enderecotransportadora",
          "tipofrete", "quantidade", "especie", "pesoliquido", "pesobruto", "pis", "cofins", "csll", "irrf", "inss",
          "descdeducoesconstrucao", "totaldeducoesconstrucao", "tributadonomunicipio", "numerort", "codigoseriert",
          "dataemissaort"})
      Campo(c, nome);
    for (const char* nome : {"numeronfd", "codigocidade", "inscricaomunicipalemissor", "numerort", "codigoseriert"})
      Digitos(c, nome);
    for (const char* nome : {"ceptomador", "cpfcnpjtomador"}) Digitos(c, nome, true);
    Data(c, "dataemissao");
    Data(c, "dataemissaort");
    for (const char* nome : {"pis", "cofins", "csll", "irrf", "inss", "totaldeducoesconstrucao"}) Quantia(c, nome);
    const std::string& pessoa = c.at("tppessoa");
    const size_t documento = c.at("cpfcnpjtomador").size();
    if (!(pessoa == "O" || (pessoa == "F" && documento == 11) || (pessoa == "J" && documento != 11)))
      throw Recusa{"Erro: tppessoa '" + pessoa + "' nao confere com o documento do tomador"};
    if (c.at("codseriedocumento").empty()) throw Recusa{"Erro: codseriedocumento vazio"};
    if (c.at("razaotomador").empty()) throw Recusa{"Erro: razaotomador vazio"};
  }

  // The batch's record issued: the note of a new record, or the refusal of an RPS converted before.
  std::map<std::string, std::string> Emitir(const dfe::TOrvoXmlNode& nfd, const std::string& inscricao,
                                            const std::string& recibo) {
    const std::map<std::string, std::string> c = Filhos(nfd);
    ConferirRegistro(c);
    if (c.at("inscricaomunicipalemissor") != inscricao)
      throw Recusa{"Erro: inscricaomunicipalemissor " + c.at("inscricaomunicipalemissor") + " nao pertence ao usuario"};
    // The services: one at least, each readable; the total of the note is theirs.
    const dfe::TOrvoXmlNode* servicos = nfd.Childrens().Find("tbservico");
    std::string itens;
    double total = 0, aliquota = -1;
    bool retido = false;
    for (const dfe::TOrvoXmlNode* s : servicos->Childrens().FindAll("servico")) {
      const std::map<std::string, std::string> item = Filhos(*s);
      const double quantidade = Quantia(item, "quantidade"), unitario = Quantia(item, "valorunitario");
      const double taxa = Quantia(item, "aliquota");
      const std::string& impostoretido = Campo(item, "impostoretido");
      if (impostoretido != "true" && impostoretido != "false")
        throw Recusa{"Erro: impostoretido invalido: '" + impostoretido + "'"};
      if (Campo(item, "descricao").empty()) throw Recusa{"Erro: servico sem descricao"};
      Campo(item, "codatividade");
      retido = impostoretido == "true";
      if (aliquota < 0) aliquota = taxa;
      total += quantidade * unitario;
      itens += "<ITENS><Servico>" + EscaparTextoDaCidade(item.at("descricao")) + "</Servico><Quantidade>" + Decimal(quantidade, '.') +
               "</Quantidade><ValorUnitario>" + Decimal(unitario, '.') + "</ValorUnitario><ValorTotal>" +
               Decimal(quantidade * unitario, '.') + "</ValorTotal><Aliquota>" + Decimal(taxa, '.') +
               "</Aliquota></ITENS>";
    }
    if (itens.empty()) throw Recusa{"Erro: nenhum servico em tbservico"};
    const std::string rps = c.at("numerort"), serie = c.at("codseriedocumento");
    // Its notes are numbered from 1001 on.
    int ultima = 1000;
    for (const auto& e : FEmitidas) {
      ultima = std::max(ultima, std::stoi(e.at("numero")));
      if (e.at("im") == inscricao && e.at("rps") == rps && e.at("serie") == serie)
        throw Recusa{std::string(kRpsJaConvertido) + ": o RPS " + rps + " serie " + serie + " ja gerou a NFS-e " +
                     e.at("numero")};
    }
    const std::string numero = std::to_string(ultima + 1);
    const std::string codigo = "GPR" + std::string(numero.size() < 6 ? 6 - numero.size() : 0, '0') + numero;
    const double base = total - Quantia(c, "totaldeducoesconstrucao");
    const double iss = base * aliquota / 100.0;
    const std::string nota =
        "<NumeroNota>" + numero + "</NumeroNota><ChaveValidacao>" + codigo + "</ChaveValidacao><DataEmissao>" +
        AgoraNaCidade("%Y-%m-%dT%H:%M:%S") + "</DataEmissao><NaturezaOperacao>" + EscaparTextoDaCidade(c.at("codnaturezaoperacao")) +
        "</NaturezaOperacao><Observacao>" + EscaparTextoDaCidade(c.at("observacao")) + "</Observacao><SituacaoNf>Normal</SituacaoNf>"
        "<NumeroRps>" + rps + "</NumeroRps><SerieRps>" + EscaparTextoDaCidade(serie) + "</SerieRps>"
        "<TimbreContribuinteLinha1>" + kTimbre1 + "</TimbreContribuinteLinha1><TimbreContribuinteLinha2>" + kTimbre2 +
        "</TimbreContribuinteLinha2><TimbreContribuinteLinha3>" + kTimbre3 +
        "</TimbreContribuinteLinha3><TimbreContribuinteLinha4>INSCRICAO MUNICIPAL : " + inscricao + " CPF/CNPJ: " +
        kCnpj + "</TimbreContribuinteLinha4><ClienteInscricaoMunicipal>" + EscaparTextoDaCidade(c.at("inscricaomunicipaltomador")) +
        "</ClienteInscricaoMunicipal><ClienteCNPJCPF>" + c.at("cpfcnpjtomador") + "</ClienteCNPJCPF><ClienteNomeRazaoSocial>" +
        EscaparTextoDaCidade(c.at("razaotomador")) + "</ClienteNomeRazaoSocial><ClienteEndereco>" + EscaparTextoDaCidade(c.at("enderecotomador")) +
        "</ClienteEndereco><ClienteNumeroLogradouro>" + EscaparTextoDaCidade(c.at("numeroendereco")) +
        "</ClienteNumeroLogradouro><ClienteBairro>" + EscaparTextoDaCidade(c.at("bairrotomador")) + "</ClienteBairro><ClienteCidade>" +
        EscaparTextoDaCidade(c.at("cidadetomador")) + "</ClienteCidade><ClienteUF>" + EscaparTextoDaCidade(c.at("estadotomador")) +
        "</ClienteUF><ClienteCEP>" + c.at("ceptomador") + "</ClienteCEP><ClienteEmail>" + EscaparTextoDaCidade(c.at("emailtomador")) +
        "</ClienteEmail><ClienteFone>" + EscaparTextoDaCidade(c.at("fonetomador")) + "</ClienteFone><CodigoAtividade>" +
        EscaparTextoDaCidade(servicos->Childrens().Find("servico")->Childrens().Find("codatividade")->Content()) +
        "</CodigoAtividade><Aliquota>" + Decimal(aliquota, '.') + "</Aliquota><ImpostoRetido>" +
        (retido ? "true" : "false") + "</ImpostoRetido>" + (retido ? "<ISSQNCliente>" + Decimal(iss, '.') + "</ISSQNCliente>" : "") +
        "<ValorISSQN>" + Decimal(iss, '.') + "</ValorISSQN><Pis>" + Decimal(Quantia(c, "pis"), '.') + "</Pis><Cofins>" +
        Decimal(Quantia(c, "cofins"), '.') + "</Cofins><Inss>" + Decimal(Quantia(c, "inss"), '.') + "</Inss><Irrf>" +
        Decimal(Quantia(c, "irrf"), '.') + "</Irrf><Csll>" + Decimal(Quantia(c, "csll"), '.') + "</Csll>" + itens;
    std::map<std::string, std::string> registro{{"numero", numero}, {"codigo", codigo}, {"im", inscricao},
                                                {"rps", rps},       {"serie", serie},   {"recibo", recibo},
                                                {"nota", nota}};
    FEmitidas.push_back(registro);
    Guardar();
    return registro;
  }
  void Guardar() { GuardarEmitidasDaCidade(Arquivo(), FEmitidas); }
  std::string NovoRecibo() const {
    long long ultimo = 0;
    for (const auto& e : FEmitidas) ultimo = std::max(ultimo, std::stoll(e.at("recibo")));
    return std::to_string(ultimo + 1);
  }

  // The answer of an operation: its message as the text of "return".
  static orvo::testing::CannedResponse Resposta(const std::string& operacao, const std::string& mensagem) {
    return orvo::testing::CannedResponse::Text(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soapenv:Body><ns1:" + operacao + "Response xmlns:ns1=\"" + kNsServico + "\"><return>" + EscaparTextoDaCidade(mensagem) +
            "</return></ns1:" + operacao + "Response></soapenv:Body></soapenv:Envelope>",
        "text/xml; charset=utf-8");
  }

  orvo::testing::CannedResponse Atender(const orvo::testing::RecordedRequest& r) {
    const std::string servico = r.Path().substr(std::string(kPasta).size());
    const std::string operacao = servico == "WSEntrada" ? "nfdEntrada" : "nfdSaida";
    const std::lock_guard<std::mutex> trava(FTrava);
    try {
      const std::map<std::string, std::string> p = Parametros(r, operacao);
      const std::string inscricao = Conferir(p);
      if (operacao == "nfdEntrada") {
        const auto lote = Documento(p, "nfd", "tbnfd");
        const auto registros = lote->Root()->Childrens().FindAll("nfd");
        if (registros.size() != 1) throw Recusa{"Erro: o lote leva um nfd, nao " + std::to_string(registros.size())};
        const std::string recibo = NovoRecibo();
        Emitir(*registros[0], inscricao, recibo);
        return Resposta(operacao, "<nfd><recibo><codrecibo>" + recibo + "</codrecibo><datahora>" + AgoraNaCidade("%d/%m/%Y") +
                                      "</datahora><Sucesso>S</Sucesso></recibo></nfd>");
      }
      // The batch's NFS-e by its receipt, for the user's registration.
      if (p.count("inscricaoMunicipal") == 0 || p.at("inscricaoMunicipal") != inscricao)
        throw Recusa{"Erro: inscricaoMunicipal nao pertence ao usuario"};
      const auto pedido = Documento(p, "recibo", "recibo");
      const dfe::TOrvoXmlNode* codigo = pedido->Root()->Childrens().Find("codrecibo");
      const std::string recibo = codigo == nullptr ? std::string() : codigo->Content();
      for (const auto& e : FEmitidas)
        if (e.at("recibo") == recibo && e.at("im") == inscricao)
          return Resposta(operacao, "<tbnfd><nfdok numeronfd=\"" + e.at("numero") + "\"><NewDataSet><NOTA_FISCAL>" +
                                        e.at("nota") + "</NOTA_FISCAL></NewDataSet></nfdok></tbnfd>");
      throw Recusa{"Erro: recibo " + recibo + " nao encontrado"};
    } catch (const Ilegivel& i) {
      FRecusas.push_back(operacao + ": " + i.motivo);
      return FalhaSoap11DaCidade(FRecusas.back());
    } catch (const Recusa& e) {
      FRecusas.push_back(operacao + ": " + e.texto);
      return Resposta(operacao, e.texto);
    }
  }

  std::filesystem::path FRegistros;
  const std::string FHashSenha;
  mutable std::mutex FTrava;
  std::vector<std::map<std::string, std::string>> FEmitidas;
  std::vector<std::string> FRecusas;

 public:
  // Last, so it stops answering before anything its answers read goes.
  orvo::testing::TaxServiceStandIn sefaz;
};

}  // namespace orvo::monitor::teste
