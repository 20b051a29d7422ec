// nfse/providers/issnet/cidade_issnet_test_support.h — an ISSNet city on ABRASF 2.04 (Campo
// Grande/MS, ISSNet's own homologation city) as strict as the service: every request taken from
// "nfse:<Operation>" with the header and the message as plain elements, checked against ISSNet's
// 2.04 schema; every RPS of a synchronous batch, of an asynchronous batch or of a unit send issued
// as an NFS-e numbered after the last one, an RPS already issued (issuer, number, series) refused
// with "E10"; NFS-e cancelled once, the cancellation signed and verified with xmlsec1 and naming
// the homologation city. What it issued is kept in a folder across restarts.
//
// The RPS signatures are not verified: ISSNet's layout signs each RPS without naming its Id (the "ID"
// attribute it looks for is absent), so the reference is URI="", the RPS as a document by itself,
// which cannot verify once the RPS sits inside its batch.
// Used by the local homologation service (`make sefaz-teste`) and its program tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "nfse/providers/cidade_abrasf2_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

class CidadeISSNetDeTeste {
 public:
  static constexpr const char* kCodigoMunicipio = "5002704";
  static constexpr const char* kServico = "http://nfse.abrasf.org.br";
  static constexpr const char* kNameSpace = "http://www.abrasf.org.br/nfse.xsd";
  // The codes of its refusals.
  static constexpr const char* kRpsJaInformado = "E10";
  static constexpr const char* kNfseInexistente = "E78";
  static constexpr const char* kNfseJaCancelada = "E79";
  static constexpr const char* kMunicipioErrado = "E80";

  // Listening on the loopback HTTPS port that demands the test client certificate; what it issued
  // is read back from ARegistros.
  explicit CidadeISSNetDeTeste(std::filesystem::path ARegistros) : FNotas(std::move(ARegistros), "ISSNET") {
    Oferecer("Recepcionar", "RecepcionarLoteRps", false,
             [this](const std::string& m) { return Lote(m, "EnviarLoteRpsResposta", false); });
    Oferecer("RecepcionarSincrono", "RecepcionarLoteRpsSincrono", false,
             [this](const std::string& m) { return Lote(m, "EnviarLoteRpsSincronoResposta", true); });
    Oferecer("GerarNFSe", "GerarNfse", false, [this](const std::string& m) { return Lote(m, "GerarNfseResposta", true); });
    Oferecer("CancelarNFSe", "CancelarNfse", true, [this](const std::string& m) { return Cancelar(m); });
  }

  // Its row of the municipality table: the provider section of version 2.04 with the homologation
  // addresses, the municipality.
  TabelaMunicipal Tabela() {
    TabelaMunicipal t;
    t.provedor = "ISSNet";
    t.versao = "2.04";
    t.codigoIBGE = kCodigoMunicipio;
    t.nome = "Campo Grande";
    t.uf = "MS";
    for (const char* chave : {"Recepcionar", "RecepcionarSincrono", "GerarNFSe", "CancelarNFSe"})
      t.homologacao[chave] = FCidade.Url(Caminho(chave));
    return t;
  }

  // ISSNet's 2.04 schema as the component looks for it: <schemas>/ISSNet/2.04/nfse.xsd.
  static void LigarEsquemas(const std::filesystem::path& AEsquemas) {
    const std::filesystem::path destino = AEsquemas / "ISSNet" / "2.04";
    std::filesystem::create_directories(destino);
    for (const auto& [origem, nome] : {std::pair<const char*, const char*>{"nfse_v2-04.xsd", "nfse.xsd"},
                                       {"xmldsig-core-schema20020212.xsd", "xmldsig-core-schema20020212.xsd"}})
      if (!std::filesystem::exists(destino / nome)) std::filesystem::create_symlink(Esquemas() / origem, destino / nome);
  }

  PrefeituraDeTeste& Prefeitura() { return FCidade; }

 private:
  using Emitida = NotasDaCidadeAbrasf2::Emitida;

  static std::filesystem::path Esquemas() {
    return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "ISSNet";
  }
  static std::string Caminho(const std::string& chave) { return "/issnet/" + chave; }
  static RespostasAbrasf2 Respostas() {
    return RespostasAbrasf2{[](const std::string&) { return std::string(kNameSpace); }, kNameSpace};
  }
  static std::string Primeiro(const std::string& fragmento, const std::string& nome) {
    return NotasDaCidadeAbrasf2::Primeiro(fragmento, nome);
  }

  void Oferecer(const char* chave, const std::string& operacao, bool assinada, PrefeituraDeTeste::Resposta r) {
    OperacaoDaCidade op;
    op.caminho = Caminho(chave);
    op.elemento = "nfse:" + operacao;
    op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
    op.nameSpace = kServico;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Elementos, ""};
    op.esquema = Esquemas() / "nfse_v2-04.xsd";
    op.assinada = assinada;
    op.elementoResposta = "nfse:" + operacao + "Response";
    op.declaracaoResposta = std::string("xmlns:nfse=\"") + kServico + "\"";
    op.elementoResultado = "";
    // The answer goes inline in the SOAP body: without its own XML declaration.
    FCidade.Oferecer(op, {[r = std::move(r)](const std::string& m) { return SemDeclaracaoXml(r(m)); }},
                     Carga::Inline);
  }

  // A batch (or a unit send): every RPS issued, or the whole batch refused when one was issued
  // before; with ANotas the NFS-e in the answer, else a receipt.
  std::string Lote(const std::string& m, const std::string& elemento, bool ANotas) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    std::vector<std::string> numeros;
    const std::string recusa = FNotas.Emitir(m, numeros);
    if (!recusa.empty()) return r.Mensagens(elemento, {{kRpsJaInformado, recusa}});
    const std::string recibo =
        NotasDaCidadeAbrasf2::Recibo(m, FNotas.Codigo() + std::to_string(FNotas.Emitidas().size()));
    return r.Raiz(elemento, ANotas ? recibo + FNotas.Lista(numeros) : recibo);
  }

  // The homologation takes cancellations of its own test city only.
  std::string Cancelar(const std::string& m) {
    std::lock_guard<std::mutex> trava(FTrava);
    const RespostasAbrasf2 r = Respostas();
    if (Primeiro(m, "CodigoMunicipio") != kCodigoMunicipio)
      return r.Mensagens("CancelarNfseResposta", {{kMunicipioErrado, "Municipio da NFS-e invalido."}});
    const auto [codigo, texto] = FNotas.Cancelar(Primeiro(m, "Numero"), Primeiro(m, "Cnpj"), kNfseInexistente, kNfseJaCancelada);
    if (!codigo.empty()) return r.Mensagens("CancelarNfseResposta", {{codigo, texto}});
    const size_t a = m.find("<Pedido>"), b = m.find("</Pedido>");
    return r.Cancelamento(m.substr(a, b + 9 - a), "2026-12-15T09:00:00");
  }

  NotasDaCidadeAbrasf2 FNotas;
  PrefeituraDeTeste FCidade;
  std::mutex FTrava;
};

}  // namespace orvo::nfse::teste
