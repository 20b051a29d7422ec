// monitor/nfse/servico_nacional_test_support.h — the stand-in of the national NFS-e API
// (nfse/national/nfse_padrao_nacional_test_support.h) as the monitor program meets it: the
// municipality table the program reads from its own folder ("OrvoNFSeXServicos.ini"), whose
// national section sends every service of São Paulo (3550308) to the stand-in, and the keys of
// section NFSe the program needs to issue there. The program's tests, the create-and-send
// benchmark and the local homologation program of `make sefaz-teste` run this one stand-in.
#pragma once
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse/danfse/nfse_danfse_rl.h"
#include "nfse/national/nfse_padrao_nacional_test_support.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/registro/nfse_registro_provedores.h"
#include "tests/support/test_support.h"

namespace orvo::monitor::teste {

// Settings of the monitor's "Vestrel_DFe.ini": sections, each with its keys in order.
using AjustesDoMonitor = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

class ServicoNacionalNFSe {
 public:
  // The name of the municipality table the monitor reads from its program folder.
  static constexpr const char* kTabelaDeMunicipios = "OrvoNFSeXServicos.ini";

  // Listening on the loopback HTTPS port that demands the test client certificate; every valid,
  // signed DPS is answered with its NFS-e. What it issues is kept in ARegistros (read back now),
  // or in a folder that goes with it when none is given.
  explicit ServicoNacionalNFSe(const std::filesystem::path& ARegistros = {}) : FServico(FModelo, ARegistros) {
    nfse::RegistrarProvedoresNFSe();
    nfse::teste::PrepararComponenteNacional(FModelo, FPasta.path(), FServico);
    // Its DANFSe download prints the note as the monitor prints it.
    FModelo.SetDANFSE(&FDanfse);
    FServico.GerarDanfse = [this](const std::string& ANfse) {
      FModelo.NotasFiscais().Clear();
      FModelo.NotasFiscais().LoadFromString(ANfse);
      std::string pdf;
      FDanfse.ImprimirDANFSePDF(pdf, &FModelo.NotasFiscais().Items(0)->NFSe());
      FModelo.NotasFiscais().Clear();
      return pdf;
    };
    FServico.AtenderEmissao();
  }
  ~ServicoNacionalNFSe() { FModelo.SetDANFSE(nullptr); }

  nfse::teste::TServicoNacionalDeTeste& Servico() { return FServico; }

  // From now on every DPS is answered at once, over a connection kept open as the national API
  // keeps it, with the NFS-e of the last DPS the stand-in received (which it checked), the DPS
  // number inside made the number of the DPS each request carries: a reply names the DPS sent.
  void ResponderDeImediato() {
    using nfse::teste::TServicoNacionalDeTeste;
    const std::string modelo = FServico.NfseDoDps(
        TServicoNacionalDeTeste::Desempacotar(FServico.Servidor.Requests().back(), "dpsXmlGZipB64"), "77");
    FServico.Servidor.Route("/SefinNacional/nfse", [modelo](const orvo::testing::RecordedRequest& APedido) {
      const std::string dps = TServicoNacionalDeTeste::Desempacotar(APedido, "dpsXmlGZipB64");
      const std::regex numero("<nDPS>[^<]*</nDPS>");
      std::smatch enviado;
      const std::string nfse = std::regex_search(dps, enviado, numero)
                                   ? std::regex_replace(modelo, numero, enviado.str(0),
                                                        std::regex_constants::format_first_only)
                                   : modelo;
      // The reply names the DPS it was sent, as the service's does.
      std::smatch id;
      const std::string idDps =
          std::regex_search(dps, id, std::regex("<infDPS[^>]*Id=\"(DPS[0-9]+)\"")) ? id.str(1) : std::string();
      orvo::testing::CannedResponse resposta = nfse::teste::RespostaJson(
          "{\"idDps\":\"" + idDps + "\",\"nfseXmlGZipB64\":\"" + nfse::teste::EmpacotarNacional(nfse) + "\"}",
          201);
      resposta.keep_alive = true;
      return resposta;
    });
  }
  // The component the stand-in issues its NFS-e with (São Paulo on the national standard).
  nfse::TOrvoNFSeX& Modelo() { return FModelo; }

  // The public link of a note issued here, "%CodVerif%" standing for the note's access key: the
  // stand-in's own address, on the port that asks no client certificate, as a consultation page
  // is opened from the printed QR code.
  std::string ModeloDoLink() const { return FServico.ModeloDoLink(); }

  // The municipality table: São Paulo on the national standard, its homologation services and
  // the public link of its notes at the stand-in.
  std::string TabelaDeMunicipios() const {
    return "[PadraoNacional]\r\nVersao=1.01\r\nHomRecepcionar=" + FServico.Base() + "\r\nHomLinkURL=" +
           ModeloDoLink() + "\r\n[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=PadraoNacional\r\n";
  }

  // Writes the table into the program folder.
  void GravarTabela(const std::filesystem::path& APastaDoPrograma) const {
    orvo::testing::WriteFileBytes(APastaDoPrograma / kTabelaDeMunicipios, TabelaDeMunicipios());
  }

  // The national schema package as the component looks for it: <schemas>/PadraoNacional/1.01/.
  static void LigarEsquemas(const std::filesystem::path& AEsquemas) {
    const std::filesystem::path destino = AEsquemas / "PadraoNacional" / "1.01";
    std::filesystem::create_directories(destino);
    for (const auto& e : std::filesystem::directory_iterator(nfse::teste::PastaSchemasNacional())) {
      if (e.path().extension() != ".xsd" || std::filesystem::exists(destino / e.path().filename())) continue;
      std::filesystem::create_symlink(e.path(), destino / e.path().filename());
    }
  }

  // Section NFSe: São Paulo on the national standard in homologation, synchronous, the schema
  // folder given.
  static AjustesDoMonitor AjustesNFSe(const std::filesystem::path& AEsquemas) {
    return {{"NFSe",
             {{"CodMunicipio", "3550308"},
              {"UsarPadraoNac", "1"},
              {"Ambiente", "1"},
              {"MetodoEnvio", "0"},
              {"Schemas", AEsquemas.string()}}}};
  }

  // What the monitor needs besides to reach the stand-in: the test CA as the trusted roots, the
  // test company's certificate (which opens the client-certificate port and signs), homologation.
  static AjustesDoMonitor AjustesDeAcesso() {
    const std::filesystem::path pki = orvo::testing::TestPkiDir();
    return {{"WebService", {{"ArquivoCA", (pki / "ca.pem").string()}, {"Ambiente", "1"}}},
            {"Certificado",
             {{"CryptLib", "1"},
              {"HttpLib", "3"},
              {"XmlSignLib", "4"},
              {"Caminho", (pki / "company.pfx").string()},
              {"Senha", "1234"}}}};
  }

 private:
  orvo::testing::TempDir FPasta;
  nfse::TOrvoNFSeX FModelo;
  nfse::TOrvoNFSeXDANFSeRL FDanfse;
  nfse::teste::TServicoNacionalDeTeste FServico;
};

}  // namespace orvo::monitor::teste
