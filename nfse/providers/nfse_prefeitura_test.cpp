// The city stand-in's reading of the services that are neither ABRASF nor plain SOAP, against the
// project's own transports over loopback TLS (the numeric random source pinned, so boundaries are
// known): multipart forms part by part, header lines, Basic and Bearer credentials, Base64 bodies,
// SOAP Header blocks; digests and signatures recomputed by the openssl tool; positional files;
// login, token and document routes; and the answers of older services.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <tuple>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "dfe/security/dfe_ssl.h"
#include "nfse/provider/nfse_cliente_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"
#include "tests/support/servico_municipal.h"

namespace orvo::nfse::teste {
namespace {
namespace prefeitura {

using orvo::testing::AlgoritmoResumo;
using orvo::testing::FormaResumo;

const std::string kMsg = "<Rps><Discriminacao>Serviço de manutenção</Discriminacao></Rps>";
const std::string kArquivo = "20261214101112-env-lot.xml";

// A client whose calls carry the header lines the test gives (as a provider's
// DefinirCabecalhosHttp adds them), to the path the test names.
template <class Transporte>
class TClienteComCabecalhos : public TClienteDeTeste<Transporte> {
 public:
  using TClienteDeTeste<Transporte>::TClienteDeTeste;
  std::vector<std::string> Linhas;

 protected:
  void DefinirCabecalhosHttp(rtl::TStringList& AHeaderReq) override {
    for (const std::string& l : Linhas) AHeaderReq.Add(l);
  }
};

class Prefeitura : public ClienteNFSe {
 protected:
  template <class Transporte>
  std::string Enviar(const std::string& caminho, const std::string& mime, const std::string& mensagem,
                     std::vector<std::string> linhas = {}, const std::string& cabecalho = "") {
    TClienteComCabecalhos<Transporte> c(nfse, TMetodo::tmRecepcionar,
                                        servidor.Url(LoopbackPort::HttpsClientCert, caminho), "POST", mime);
    c.Linhas = std::move(linhas);
    c.Cabecalho = cabecalho;
    c.Tags = {};
    return c.Recepcionar("", mensagem);
  }
  // The message sent as a form by a multipart transport; the boundary the client drew.
  template <class Transporte>
  std::string EnviarFormulario() {
    TClienteDeTeste<Transporte> c(nfse, TMetodo::tmRecepcionar, Url(), "POST", "text/xml");
    c.Recepcionar("", kMsg);
    return c.Bound();
  }
  RecordedRequest Ultimo() const {
    const auto pedidos = servidor.Requests();
    return pedidos.empty() ? RecordedRequest{} : pedidos.back();
  }
};

// ---- Multipart forms -------------------------------------------------------------------------------

struct ParteEsperada {
  std::string nome;
  std::optional<std::string> arquivo;
  std::vector<std::string> cabecalhos;
  std::string bytes;
};

TEST_F(Prefeitura, EachMultipartTransportsPartsComeOutByteForByte) {
  const std::string arquivo = rtl::Utf8ToCp1252(kMsg);
  const std::vector<std::string> parteDeArquivo = {
      "Content-Type: text/xml; charset=Cp1252; name=" + kArquivo, "Content-Transfer-Encoding: binary",
      "Content-Disposition: form-data; name=\"" + kArquivo + "\"; filename=\"" + kArquivo + "\""};
  const struct {
    const char* nome;
    std::function<std::string()> enviar;  // the boundary the client drew
    std::vector<ParteEsperada> partes;
  } casos[] = {
      {"Multi2",
       [&] { return EnviarFormulario<TOrvoNFSeXWebserviceMulti2>(); },
       {{kArquivo, kArquivo, parteDeArquivo, arquivo}}},
      {"Misto4",
       [&] { return EnviarFormulario<TOrvoNFSeXWebserviceMisto4>(); },
       {{kArquivo, kArquivo, parteDeArquivo, arquivo}}},
      {"Misto3",
       [&] { return EnviarFormulario<TOrvoNFSeXWebserviceMisto3>(); },
       {{"login", std::nullopt, {"Content-Disposition: form-data; name=\"login\""}, "usuario"},
        {"senha", std::nullopt, {"Content-Disposition: form-data; name=\"senha\""}, "s3nha"},
        {"f1",
         kArquivo,
         {"Content-Disposition: form-data; name=\"f1\"; filename=\"" + kArquivo + "\"", "Content-Type: text/xml"},
         arquivo}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    servidor.ClearRequests();
    const std::string bound = c.enviar();
    const RecordedRequest pedido = UnicoPedido();
    std::string motivo;
    const orvo::testing::FormularioMultipart f = orvo::testing::DesmontarMultipart(pedido, motivo);
    EXPECT_EQ(motivo, "");
    EXPECT_EQ(f.boundary, bound);
    ASSERT_EQ(f.partes.size(), c.partes.size());
    for (size_t i = 0; i < c.partes.size(); ++i) {
      EXPECT_EQ(f.partes[i].nome, c.partes[i].nome);
      EXPECT_EQ(f.partes[i].arquivo, c.partes[i].arquivo);
      EXPECT_EQ(f.partes[i].cabecalhos, c.partes[i].cabecalhos);
      EXPECT_EQ(f.partes[i].bytes, c.partes[i].bytes);
    }
    if (c.partes.size() == 1) {
      EXPECT_EQ(f.partes[0].contentType, "text/xml; charset=Cp1252; name=" + kArquivo);
      EXPECT_EQ(f.partes[0].transferEncoding, "binary");
    }

    // The same request broken: each is a finding, never an empty or shortened part.
    const auto comCorpo = [&](std::string corpo, std::string tipo) {
      RecordedRequest r = pedido;
      r.body = std::move(corpo);
      for (std::string& l : r.header_lines)
        if (l.starts_with("Content-Type:")) l = "Content-Type: " + tipo;
      return r;
    };
    const std::string tipo = pedido.Header("Content-Type");
    const std::string corpo = pedido.body;
    const struct {
      const char* nome;
      RecordedRequest pedido;
    } ruins[] = {
        {"closing boundary cut off", comCorpo(corpo.substr(0, corpo.rfind("--" + bound + "--")), tipo)},
        {"body cut inside the last part", comCorpo(corpo.substr(0, corpo.size() - bound.size() - 12), tipo)},
        {"boundary of the body differs", comCorpo(corpo, "multipart/form-data; boundary=\"outro-limite\"")},
        {"no boundary in the content type", comCorpo(corpo, "multipart/form-data")},
        {"not multipart", comCorpo(corpo, "text/xml")},
    };
    for (const auto& r : ruins) {
      std::string m;
      const auto partes = orvo::testing::DesmontarMultipart(r.pedido, m).partes;
      EXPECT_NE(m, "") << r.nome;
      EXPECT_TRUE(partes.empty()) << r.nome;
    }
  }
}

// ---- Header lines, credentials, Base64 bodies, SOAP Header blocks --------------------------------------

TEST_F(Prefeitura, CredentialsAndCustomHeaderLinesAsTheCitySeesThem) {
  const std::string basic = "Basic " + orvo::testing::Base64(rtl::Utf8ToCp1252("usuário ç:senha:com ç"));
  const std::string bearer = "eyJhbGciOi.J9-_x/y+z==";
  Enviar<TOrvoNFSeXWebserviceRest>("/ws", "application/json", kMsg,
                                   {"Authorization: " + basic, "token: 123abc", "codigoCidade: 3550308",
                                    "producao: 0", "postman-token: 9f1c", "Accept: application/json"});
  const RecordedRequest primeiro = Ultimo();
  Enviar<TOrvoNFSeXWebserviceRest2>("/ws", "application/json", kMsg,
                                    {"Authorization: Bearer " + bearer, "Connection: keep-alive"});
  const RecordedRequest segundo = Ultimo();

  std::string motivo;
  const auto credenciais = orvo::testing::CredenciaisDoPedido(primeiro, motivo);
  EXPECT_EQ(motivo, "");
  EXPECT_EQ(credenciais.usuario, "usuário ç");
  EXPECT_EQ(credenciais.senha, "senha:com ç");
  EXPECT_EQ(orvo::testing::TokenBearer(segundo, motivo), bearer);
  EXPECT_EQ(motivo, "");

  // A line sent on the first call and not on the second is absent there.
  const struct {
    const char* nome;
    std::optional<std::string> noPrimeiro, noSegundo;
  } linhas[] = {
      {"token", "token: 123abc", std::nullopt},
      {"codigoCidade", "codigoCidade: 3550308", std::nullopt},
      {"producao", "producao: 0", std::nullopt},
      {"postman-token", "postman-token: 9f1c", std::nullopt},
      {"Connection", std::nullopt, "Connection: keep-alive"},
  };
  EXPECT_EQ(orvo::testing::LinhaDeCabecalho(primeiro, "accept"), std::optional<std::string>("Accept: application/json"));
  EXPECT_EQ(orvo::testing::ValorDeCabecalho(primeiro, "CODIGOCIDADE"), std::optional<std::string>("3550308"));
  for (const auto& l : linhas) {
    EXPECT_EQ(orvo::testing::LinhaDeCabecalho(primeiro, l.nome), l.noPrimeiro) << l.nome;
    EXPECT_EQ(orvo::testing::LinhaDeCabecalho(segundo, l.nome), l.noSegundo) << l.nome;
  }

  // Credentials the city cannot read are findings.
  const struct {
    const char* nome;
    std::string linha;
  } ruins[] = {
      {"no line", ""},
      {"another scheme", "Authorization: Digest abc"},
      {"not Base64", "Authorization: Basic não*base64"},
      {"no colon", "Authorization: Basic " + orvo::testing::Base64("semdoispontos")},
  };
  for (const auto& r : ruins) {
    RecordedRequest p;
    if (!r.linha.empty()) p.header_lines = {r.linha};
    std::string m;
    orvo::testing::CredenciaisDoPedido(p, m);
    EXPECT_NE(m, "") << r.nome;
  }
  std::string m;
  orvo::testing::TokenBearer(primeiro, m);
  EXPECT_NE(m, "") << "a Basic line is no Bearer token";
}

TEST_F(Prefeitura, AWholeBase64BodyDecodesAndItsJsonParses) {
  const std::string json = "{\"Rps\":{\"discriminacao\":\"Serviço\",\"valor\":10.5}}";
  const struct {
    const char* nome;
    std::string corpo;
    bool base64, json;
  } casos[] = {
      {"Base64 of a JSON object", orvo::testing::Base64(json), true, true},
      {"Base64 in lines of 76", [&] {
         const std::string b = orvo::testing::Base64(json + std::string(60, ' '));
         return b.substr(0, 76) + "\r\n" + b.substr(76);
       }(), true, true},
      {"Base64 of no JSON", orvo::testing::Base64("<xml/>"), true, false},
      {"JSON itself, not Base64", json, false, false},
      {"a fill in the middle", "YW==YWJj", false, false},
      {"a length not a multiple of 4", "YWJjZ", false, false},
  };
  for (const auto& c : casos) {
    Enviar<TOrvoNFSeXWebserviceRest>("/ws", "text/plain", c.corpo);
    const RecordedRequest pedido = Ultimo();
    std::string motivo;
    orvo::testing::CorpoBase64(pedido, motivo);
    EXPECT_EQ(motivo.empty(), c.base64) << c.nome << ": " << motivo;
    motivo.clear();
    const nlohmann::json j = orvo::testing::JsonDoCorpoBase64(pedido, motivo);
    EXPECT_EQ(motivo.empty(), c.json) << c.nome << ": " << motivo;
    if (c.json) {
      EXPECT_EQ(j["Rps"]["discriminacao"], "Serviço") << c.nome;
      EXPECT_EQ(j["Rps"]["valor"], 10.5) << c.nome;
    }
  }
}

TEST_F(Prefeitura, SoapHeaderBlocksComeOutAsElements) {
  const std::string wsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
  const std::string wsu = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
  const std::string cabecalho =
      "<wsse:Security xmlns:wsse=\"" + wsse + "\" xmlns:wsu=\"" + wsu +
      "\"><wsse:UsernameToken wsu:Id=\"UT-1\"><wsse:Username>prestador</wsse:Username>"
      "<wsse:Password Type=\"PasswordText\">s&amp;nha</wsse:Password>"
      "<wsse:Nonce EncodingType=\"Base64Binary\">bm9uY2U=</wsse:Nonce>"
      "<wsu:Created>2026-12-14T10:11:12Z</wsu:Created></wsse:UsernameToken></wsse:Security>"
      "<authentication><usuario>u1</usuario><senha>p1</senha></authentication>"
      "<cabecalho versao=\"1.00\"><versaoDados>1.00</versaoDados></cabecalho>";
  Enviar<TOrvoNFSeXWebserviceSoap12>("/ws", "application/soap+xml", kMsg, {}, cabecalho);
  std::string motivo;
  const auto blocos = orvo::testing::BlocosDoHeaderSoap(Ultimo().body, motivo);
  EXPECT_EQ(motivo, "");
  ASSERT_EQ(blocos.size(), 3u);
  EXPECT_EQ(blocos[0].nome, "Security");
  EXPECT_EQ(blocos[0].nameSpace, wsse);
  const auto* token = blocos[0].Filho("UsernameToken");
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->atributos.at("wsu:Id"), "UT-1");
  EXPECT_EQ(token->Filho("Username")->texto, "prestador");
  EXPECT_EQ(token->Filho("Password")->texto, "s&nha");
  EXPECT_EQ(token->Filho("Password")->atributos.at("Type"), "PasswordText");
  EXPECT_EQ(token->Filho("Nonce")->texto, "bm9uY2U=");
  EXPECT_EQ(token->Filho("Created")->nameSpace, wsu);
  EXPECT_EQ(token->Filho("Created")->texto, "2026-12-14T10:11:12Z");
  EXPECT_EQ(blocos[1].Procurar("senha")->texto, "p1");
  EXPECT_EQ(blocos[2].atributos.at("versao"), "1.00");

  const struct {
    const char* nome;
    std::string envelope;
  } ruins[] = {
      {"no Header", "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body/></s:Envelope>"},
      {"not well-formed", "<s:Envelope xmlns:s=\"urn:s\"><s:Header><a></s:Header></s:Envelope>"},
      {"no envelope", "<Rps/>"},
  };
  for (const auto& r : ruins) {
    std::string m;
    EXPECT_TRUE(orvo::testing::BlocosDoHeaderSoap(r.envelope, m).empty()) << r.nome;
    EXPECT_NE(m, "") << r.nome;
  }
}

// ---- Digests and signatures by the openssl tool -----------------------------------------------------

TEST(ConferenciaIndependente, ThePublishedDigestsOfAbc) {
  const struct {
    AlgoritmoResumo algoritmo;
    const char* hex;
    const char* base64;
  } casos[] = {
      {AlgoritmoResumo::MD5, "900150983cd24fb0d6963f7d28e17f72", "kAFQmDzST7DWlj99KOF/cg=="},
      {AlgoritmoResumo::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {AlgoritmoResumo::SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
       "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {AlgoritmoResumo::SHA512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce"
       "80e2a9ac94fa54ca49f",
       "3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw=="},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(orvo::testing::ResumoPeloOpenssl("abc", c.algoritmo, FormaResumo::Hex), c.hex);
    EXPECT_EQ(orvo::testing::ResumoPeloOpenssl("abc", c.algoritmo, FormaResumo::Base64), c.base64);
    EXPECT_EQ(orvo::testing::ConferirResumo("abc", c.algoritmo, FormaResumo::Hex, c.hex), "");
    EXPECT_NE(orvo::testing::ConferirResumo("abd", c.algoritmo, FormaResumo::Hex, c.hex), "") << c.hex;
  }
  // Windows-1252 bytes and UTF-8 bytes of the same text are different inputs.
  EXPECT_NE(orvo::testing::ResumoPeloOpenssl(rtl::Utf8ToCp1252("ção"), AlgoritmoResumo::SHA1, FormaResumo::Hex),
            orvo::testing::ResumoPeloOpenssl("ção", AlgoritmoResumo::SHA1, FormaResumo::Hex));
}

TEST(ConferenciaIndependente, AnRsaSha1SignatureOfTheTestKeyVerifiesAndAFlippedByteDoesNot) {
  dfe::TDFeSSL ssl;
  dfe::teste::PrepararAssinaturaDeTeste(ssl);
  const std::string dados = rtl::Utf8ToCp1252("11222333000181;Serviço;1000");
  const std::string assinatura = ssl.CalcHash(dados, dfe::dgstSHA1, dfe::outBinary, true);
  const auto certificado = orvo::testing::TestPkiDir() / "company.pem";
  EXPECT_EQ(orvo::testing::ConferirAssinaturaRsaSha1(dados, assinatura, certificado), "");
  std::string outrosDados = dados, outraAssinatura = assinatura;
  outrosDados[3] ^= 1;
  outraAssinatura[10] ^= 1;
  EXPECT_NE(orvo::testing::ConferirAssinaturaRsaSha1(outrosDados, assinatura, certificado), "");
  EXPECT_NE(orvo::testing::ConferirAssinaturaRsaSha1(dados, outraAssinatura, certificado), "");
  EXPECT_NE(orvo::testing::ConferirAssinaturaRsaSha1(dados, assinatura, orvo::testing::TestPkiDir() / "person.pem"), "");
}

// ---- Positional files --------------------------------------------------------------------------------

// A header of 20, details of 20 (a value in cents at 11-20) and a trailer of 20 counting the
// details and adding their values.
orvo::testing::LeiautePosicional LeiauteDeTeste() {
  orvo::testing::LeiautePosicional l;
  l.registros = {{"H", 1, 20, {{"cnpj", 2, 14}}},
                 {"D", 1, 20, {{"descricao", 2, 9}, {"valor", 11, 10}}},
                 {"T", 1, 20, {{"quantidade", 2, 9}, {"total", 11, 10}}}};
  l.ordem = {{"H", 1, 1}, {"D", 1, 1000}, {"T", 1, 1}};
  l.rodapes = {{"T", "quantidade", {"D"}, {{"total", {"D", "valor"}}}}};
  return l;
}

TEST(ArquivoPosicional, EachFaultIsAFindingNamingItsLine) {
  const std::string h = "H11222333000181     ", d1 = "DServiço  0000001050", d2 = "DPeça     0000000200",
                    t = "T0000000020000001250";
  const auto arquivo = [](std::vector<std::string> linhas, std::vector<std::string> fins = {}) {
    std::string r;
    for (size_t i = 0; i < linhas.size(); ++i) r += rtl::Utf8ToCp1252(linhas[i]) + (i < fins.size() ? fins[i] : "\r\n");
    return r;
  };
  const struct {
    const char* nome;
    std::string bytes;
    std::vector<std::string> achados;
  } casos[] = {
      {"well formed", arquivo({h, d1, d2, t}), {}},
      {"a line one character short", arquivo({h, rtl::Utf8Copy(d1, 1, 19), d2, t}),
       {"line 2: record D of 19 characters (19 bytes) where 20 characters are due"}},
      {"a line ending in LF alone", arquivo({h, d1, d2, t}, {"\r\n", "\r\n", "\n", "\r\n"}), {"line 3: ends in LF alone"}},
      {"the last line without CR LF", arquivo({h, d1, d2, t}, {"\r\n", "\r\n", "\r\n", ""}), {"line 4: no CR LF at its end"}},
      {"a trailer counting wrong", arquivo({h, d1, d2, "T0000000030000001250"}),
       {"line 4: quantidade \"000000003\" where 2 records were counted"}},
      {"a trailer adding wrong", arquivo({h, d1, d2, "T0000000020000001251"}),
       {"line 4: total \"0000001251\" where the records add up to 1250"}},
      {"a detail after the trailer", arquivo({h, d1, t, d2}), {"line 4: record D after the last one due"}},
      {"an unknown record", arquivo({h, "X" + d1.substr(1), d2, t}), {"line 2: no record type of the layout"}},
  };
  for (const auto& c : casos) {
    const auto r = orvo::testing::ConferirArquivoPosicional(c.bytes, LeiauteDeTeste());
    std::string todos;
    for (const std::string& a : r.achados) todos += a + "\n";
    for (const std::string& a : c.achados)
      EXPECT_NE(std::find(r.achados.begin(), r.achados.end(), a), r.achados.end()) << c.nome << ": " << todos;
    EXPECT_EQ(r.achados.empty(), c.achados.empty()) << c.nome << ": " << todos;
  }
  // The slices of a line, read back as text.
  const auto bom = orvo::testing::ConferirArquivoPosicional(arquivo({h, d1, d2, t}), LeiauteDeTeste());
  ASSERT_EQ(bom.linhas.size(), 4u);
  EXPECT_EQ(bom.linhas[1].campos.at("descricao"), "Serviço  ");
  EXPECT_EQ(bom.linhas[1].campos.at("valor"), "0000001050");
  EXPECT_EQ(bom.linhas[0].campos.at("cnpj"), "11222333000181");
  // Measured in UTF-8 bytes, the "ç" line is one byte too long.
  auto utf8 = LeiauteDeTeste();
  utf8.windows1252 = false;
  utf8.medida = orvo::testing::MedidaDaLargura::Bytes;
  const auto r = orvo::testing::ConferirArquivoPosicional(h + "\r\n" + d1 + "\r\n" + d2 + "\r\n" + t + "\r\n", utf8);
  EXPECT_EQ(r.achados, (std::vector<std::string>{"line 2: record D of 20 characters (21 bytes) where 20 bytes are due",
                                                 "line 3: record D of 20 characters (21 bytes) where 20 bytes are due"}));
}

// ---- Login, token and document routes ----------------------------------------------------------------

// The login of a city that wants the provider's CNPJ and password in the message and gives the
// hash back in "return"; the batch and the logout carry it in "hashIdentificador".
class SessaoNaPrefeitura : public Prefeitura {
 protected:
  void SetUp() override {
    Prefeitura::SetUp();
    rotas.Login(
        "/login",
        [](const RecordedRequest& p) {
          return p.body.find("<senha>s3nha</senha>") == std::string::npos ? std::string("password refused") : "";
        },
        [](const std::string& hash) {
          return CannedResponse::Text("<return>" + hash + "</return>", "text/xml; charset=utf-8");
        },
        [](const std::string&) { return CannedResponse::Text("<return></return>", "text/xml; charset=utf-8"); });
    rotas.ComHash("/lote", orvo::testing::DoElemento("hashIdentificador"),
                  [](const RecordedRequest&) { return CannedResponse::Text("<protocolo>77</protocolo>", "text/xml"); });
    rotas.Logout("/logout", orvo::testing::DoElemento("hashIdentificador"),
                 CannedResponse::Text("<return>ok</return>", "text/xml"));
  }
  std::string Entrar(const std::string& senha = "s3nha") {
    return Enviar<TOrvoNFSeXWebserviceNoSoap>("/login", "text/xml", "<login><cnpj>1</cnpj><senha>" + senha + "</senha></login>");
  }
  void Chamar(const std::string& caminho, const std::string& hash) {
    try {
      Enviar<TOrvoNFSeXWebserviceNoSoap>(caminho, "text/xml",
                                         "<el:Enviar xmlns:el=\"urn:el\"><el:hashIdentificador>" + hash +
                                             "</el:hashIdentificador></el:Enviar>");
    } catch (const std::exception&) {
      // a refusal the client raises: what counts is what the city recorded
    }
  }
  orvo::testing::RotasDaPrefeitura rotas{servidor};
};

TEST_F(SessaoNaPrefeitura, EachLoginGivesAFreshHashAndOnlyTheLatestIsServed) {
  Entrar();
  Entrar();
  const auto hashes = rotas.Hashes();
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_NE(hashes[0], hashes[1]);
  EXPECT_EQ(hashes[0].size(), 32u);

  Chamar("/lote", hashes[1]);
  EXPECT_EQ(rotas.Findings(), std::vector<std::string>{});
  Chamar("/lote", hashes[0]);
  Chamar("/lote", "");
  Chamar("/logout", hashes[1]);
  Chamar("/lote", hashes[1]);
  EXPECT_EQ(rotas.Findings(),
            (std::vector<std::string>{"/lote: stale hash \"" + hashes[0] + "\" (a later login issued another)",
                                      "/lote: unknown hash \"\"",
                                      "/lote: hash \"" + hashes[1] + "\" of a session already ended"}));

  // A refused password gets no hash and is no finding.
  Entrar("errada");
  EXPECT_EQ(rotas.Hashes().size(), 2u);
  EXPECT_EQ(rotas.Findings().size(), 3u);

  // Cleared, nothing of it is left: the last hash is no longer known.
  rotas.Limpar();
  EXPECT_TRUE(rotas.Hashes().empty());
  Chamar("/lote", hashes[1]);
  EXPECT_EQ(rotas.Findings(), (std::vector<std::string>{"/lote: hash \"" + hashes[1] + "\" before any login"}));
}

// A second test of the same fixture starts with a stand-in of its own: no hash of the test before.
TEST_F(SessaoNaPrefeitura, StateDoesNotLeakIntoTheNextTest) {
  EXPECT_TRUE(rotas.Hashes().empty());
  EXPECT_TRUE(rotas.Findings().empty());
  Chamar("/lote", "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(rotas.Findings().size(), 1u);
}

TEST_F(Prefeitura, ATokenRouteAndTheHeaderLaterRequestsMustCarry) {
  orvo::testing::RotasDaPrefeitura rotas(servidor);
  rotas.Token("/token/texto", {}, orvo::testing::RotasDaPrefeitura::FormaDoToken::Texto);
  rotas.Token(
      "/token/xml",
      [](const RecordedRequest& p) {
        std::string m;
        orvo::testing::CredenciaisDoPedido(p, m);
        return m;
      },
      orvo::testing::RotasDaPrefeitura::FormaDoToken::Xml, "access_token");
  rotas.ComToken("/nfse", "Authorization", "Bearer ",
                 [](const RecordedRequest&) { return CannedResponse::Text("{}", "application/json"); });
  const auto tentar = [&](const std::string& caminho, std::vector<std::string> linhas) {
    try {
      return Enviar<TOrvoNFSeXWebserviceRest>(caminho, "application/json", "{}", std::move(linhas));
    } catch (const std::exception&) {
      return std::string();
    }
  };
  const std::string texto = tentar("/token/texto", {});
  EXPECT_EQ(texto, rotas.Tokens().at(0));
  const std::string xml = tentar("/token/xml", {"Authorization: Basic " + orvo::testing::Base64("usuario:s3nha")});
  EXPECT_EQ(xml, "<access_token>" + rotas.Tokens().at(1) + "</access_token>");
  tentar("/token/xml", {});  // no credentials: refused
  const auto tokens = rotas.Tokens();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_NE(tokens[0], tokens[1]);

  tentar("/nfse", {"Authorization: Bearer " + tokens[1]});
  tentar("/nfse", {"Authorization: Bearer " + tokens[0]});
  tentar("/nfse", {"Authorization: Bearer "});
  tentar("/nfse", {"token: " + tokens[1]});
  const auto achados = rotas.Findings();
  ASSERT_EQ(achados.size(), 4u);
  EXPECT_EQ(achados[0], "/token/xml: no Authorization header");
  EXPECT_EQ(achados[1], "/nfse: token \"" + tokens[0] + "\" is not the latest");
  EXPECT_EQ(achados[2], "/nfse: token \"\" is not the latest");
  EXPECT_EQ(achados[3], "/nfse: no header Authorization");
}

TEST_F(Prefeitura, DocumentsByTheirKeyTheNotFoundObjectAndUnroutedPaths) {
  orvo::testing::RotasDaPrefeitura rotas(servidor);
  const std::string pdf = "%PDF-1.4\n\xE2\xE3\xCF\xD3\n%%EOF\n";
  rotas.Documentos("/danfse", {{"3550308", pdf}});
  rotas.RecusarSemRota();
  const auto baixar = [&](const std::string& caminho) {
    return orvo::testing::RunCommand("curl -s -w '\n%{http_code} %{content_type}' '" +
                                         servidor.Url(LoopbackPort::Http, caminho) + "'");
  };
  EXPECT_EQ(baixar("/danfse/3550308").output, pdf + "\n200 application/pdf");
  EXPECT_EQ(baixar("/danfse/999").output, "{\"title\":\"Not Found\",\"status\":404}\n404 application/json");
  EXPECT_EQ(rotas.Findings(), std::vector<std::string>{});
  baixar("/outro/caminho");
  orvo::testing::RunCommand("curl -s -o /dev/null -X POST '" + servidor.Url(LoopbackPort::Http, "/danfse/3550308") + "'");
  EXPECT_EQ(rotas.Findings(), (std::vector<std::string>{"/outro/caminho: no route",
                                                        "/danfse/3550308: method POST where GET is due"}));
}

// ---- Own-layout operations of the NFS-e city ------------------------------------------------------------

// A city taking the message from the form part "f1" after checking the login and password parts,
// and one taking a whole Base64 body, each answering from its queue; what they refuse is a
// finding and gets no answer of the queue.
TEST_F(Prefeitura, OwnLayoutOperationsUnpackCheckAndAnswerInOrder) {
  PrefeituraDeTeste cidade;
  const auto parte = [](const char* nome, const char* valor) -> orvo::testing::ConferenciaDoPedido {
    return [nome, valor](const RecordedRequest& r) {
      std::string motivo;
      const auto f = orvo::testing::DesmontarMultipart(r, motivo);
      const auto* p = f.Parte(nome);
      return !motivo.empty() ? motivo : !p ? std::string("no ") + nome : p->bytes != valor ? std::string(nome) + " refused" : "";
    };
  };
  OperacaoPropria formulario;
  formulario.caminho = "/enviar";
  formulario.desempacotar = DaParteDoFormulario("f1");
  formulario.conferencias = {parte("login", "usuario"), parte("senha", "s3nha")};
  formulario.respostaWindows1252 = true;
  formulario.contentType = "text/xml; charset=windows-1252";
  cidade.OferecerProprio(formulario, {[](const std::string&) { return std::string("<protocolo>1</protocolo>"); },
                                      [](const std::string&) { return std::string("<protocolo>ção</protocolo>"); }});
  OperacaoPropria base64;
  base64.caminho = "/base64";
  base64.desempacotar = DoCorpoEmBase64();
  base64.contentType = "application/json";
  cidade.OferecerProprio(base64, {[](const std::string& m) { return "{\"eco\":" + std::to_string(m.size()) + "}"; }});

  const auto enviar = [&](auto cliente, const std::string& msg) {
    try {
      return cliente->Recepcionar("", msg);
    } catch (const std::exception& e) {
      return std::string("exceção: ") + e.what();
    }
  };
  const auto misto3 = [&](const std::string& caminho) {
    auto c = std::make_unique<TClienteDeTeste<TOrvoNFSeXWebserviceMisto3>>(nfse, TMetodo::tmRecepcionar,
                                                                           cidade.Url(caminho), "POST", "text/xml");
    c->Tags = {};
    return c;
  };
  const auto rest = [&](const std::string& caminho) {
    auto c = std::make_unique<TClienteDeTeste<TOrvoNFSeXWebserviceRest>>(nfse, TMetodo::tmRecepcionar,
                                                                        cidade.Url(caminho), "POST", "text/plain");
    c->Tags = {};
    return c;
  };
  EXPECT_EQ(enviar(misto3("/enviar"), kMsg), "<protocolo>1</protocolo>");
  // The older service's answer arrives in its Windows-1252 bytes.
  EXPECT_EQ(enviar(misto3("/enviar"), kMsg), rtl::Utf8ToCp1252("<protocolo>ção</protocolo>"));
  EXPECT_EQ(cidade.Mensagens("/enviar"), (std::vector<std::string>{kMsg, kMsg}));
  EXPECT_EQ(enviar(rest("/base64"), orvo::testing::Base64("abc")), "{\"eco\":3}");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});

  nfse.Configuracoes().Geral().Emitente.WSSenha = "outra";
  enviar(misto3("/enviar"), kMsg);
  enviar(rest("/enviar"), kMsg);
  enviar(rest("/base64"), "{não é base64}");
  const auto achados = cidade.Findings();
  ASSERT_EQ(achados.size(), 3u);
  EXPECT_EQ(achados[0], "/enviar: senha refused");
  EXPECT_TRUE(achados[1].starts_with("/enviar: content type \"text/plain\" is not multipart")) << achados[1];
  EXPECT_TRUE(achados[2].starts_with("/base64: message: body: ")) << achados[2];
  EXPECT_EQ(cidade.Mensagens("/enviar").size(), 2u);
}

// ---- Answers of older services ------------------------------------------------------------------------

TEST(RespostasDaPrefeitura, Windows1252BytesAndAnAnswerEscapedAtAnyDepth) {
  const auto r = orvo::testing::RespostaWindows1252("text/xml; charset=windows-1252", "<a>ção</a>");
  EXPECT_EQ(r.body, "<a>\xE7\xE3o</a>");
  EXPECT_EQ(r.headers, std::vector<std::string>{"Content-Type: text/xml; charset=windows-1252"});
  EXPECT_EQ(orvo::testing::EscapadaEm({"ns1:out", "resultado xmlns=\"urn:r\"", "xml"}, "<r a=\"1\">A & B</r>"),
            "<ns1:out><resultado xmlns=\"urn:r\"><xml>&lt;r a=\"1\"&gt;A &amp; B&lt;/r&gt;</xml></resultado></ns1:out>");
  // The city's own unpacking takes it back out.
  std::string motivo;
  EXPECT_EQ(orvo::testing::DecodificarTextoXml("&lt;r a=\"1\"&gt;A &amp; B&lt;/r&gt;", motivo), "<r a=\"1\">A & B</r>");
}

// ---- The city's part of the municipality table ------------------------------------------------------

// Two cities of one provider on two versions in one table, each naming in its municipality's own
// section the provider, the version and its addresses (as a shop whose municipality the built-in
// table gives no provider does): the component of each municipality takes that version and those
// addresses, neither city's keys reaching the other.
TEST(TabelaDaPrefeitura, AProviderNamedInTheMunicipalitySectionWithItsVersionAndAddresses) {
  orvo::testing::TempDir pasta;
  TabelaMunicipal a{"DSF", "2.00", "1700400", "Almas", "TO", {}, {{"Recepcionar", "https://127.0.0.1:1/a"}}, {}, true};
  TabelaMunicipal b{"DSF", "2.03", "1700707", "Alvorada", "TO", {}, {{"Recepcionar", "https://127.0.0.1:1/b"}},
                    {{"HomNameSpace", "urn:b"}}, true};
  const fs::path tabela = pasta.path() / "municipios.ini";
  std::ofstream(tabela, std::ios::binary) << TextoDaTabelaMunicipal(a) + TextoDaTabelaMunicipal(b);
  for (const auto& [t, versao, nameSpace] :
       {std::tuple{a, TVersaoNFSe::ve200, ""}, std::tuple{b, TVersaoNFSe::ve203, "urn:b"}}) {
    SCOPED_TRACE(t.codigoIBGE);
    TOrvoNFSeX componente;
    PrepararComponenteMunicipal(componente, pasta.path(), tabela, std::stoi(t.codigoIBGE), "123456",
                                dfe::TOrvoTipoAmbiente::taHomologacao);
    EXPECT_EQ(componente.Configuracoes().Geral().Provedor, TnfseProvedor::proDSF);
    EXPECT_EQ(componente.Configuracoes().Geral().Versao(), versao);
    ASSERT_TRUE(componente.Provider());
    EXPECT_EQ(componente.Provider()->ConfigWebServices().Homologacao.Recepcionar, t.homologacao.at("Recepcionar"));
    EXPECT_EQ(componente.Provider()->ConfigWebServices().Homologacao.NameSpace, nameSpace);
  }
}

}  // namespace prefeitura
}  // namespace
}  // namespace orvo::nfse::teste
