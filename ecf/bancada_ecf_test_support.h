// ecf/bancada_ecf_test_support.h — for tests only: the bench of a maker's driver on a stand-in
// printer: the pseudo-terminal whose other side the stand-in plays (the responder of
// tests/support/scripted_serial_device.h), the component set to the model on that port with a
// short time-out and no pause after commands, and the bytes of a frame as hexadecimal pairs.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "ecf/modelos_ecf.h"
#include "ecf/orvo_ecf.h"
#include "tests/support/pedido_de_parada.h"
#include "tests/support/scripted_serial_device.h"
#include "tests/support/test_support.h"

namespace orvo::ecf::testing {

// Bytes as hexadecimal pairs, for messages that show control bytes.
inline std::string HexaECF(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : bytes) {
    if (!r.empty()) r += ' ';
    r += d[c >> 4];
    r += d[c & 15];
  }
  return r;
}

// The error of a printer's answer whose field `campo` holds `texto`, which is no number.
inline std::string RespostaIlegivelEsperada(const std::string& campo, const std::string& texto) {
  return "Resposta da impressora ilegível: Campo " + campo + " com conteúdo inválido: \"" + texto + "\"";
}

// What the driver's check of a reply read so far (`retorno`) raises while the program is asked to
// stop (empty when it raises nothing), and the stop's error of the printer `modelo`.
inline std::string FimDeLeituraNaParada(TOrvoECFClass& driver, std::string retorno) {
  TDateTime limite = 0;
  orvo::testing::PedidoDeParada parada;
  return orvo::testing::ExceptionMessage([&] { (void)driver.VerificaFimLeitura(retorno, limite); });
}
inline std::string ErroDaParada(const std::string& modelo) {
  return "Espera pela impressora " + modelo + " interrompida: o monitor está sendo encerrado";
}

// Puts the maker's driver `Driver` under its model, also in place of the test driver, which takes
// one maker's model slot in other tests of the same program (the makers' registration keeps what
// it finds there, so without this a bench could get the test driver instead of its own).
template <class Driver>
void RegistrarDriverDoFabricante(TOrvoECFModelo modelo) {
  RegistrarModelosECF();
  RegistroModelosECF().Substituir(NomeModeloECF(modelo), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new Driver(&ecf));
  });
}

template <class Impressora, class Driver, TOrvoECFModelo Modelo>
struct BancadaECF {
  orvo::testing::ScriptedSerialDevice outro_lado;
  Impressora impressora;
  TOrvoECF ecf;

  BancadaECF() {
    RegistrarDriverDoFabricante<Driver>(Modelo);
    outro_lado.Responder(impressora).Start();
    ecf.SetModelo(Modelo);
    ecf.SetPorta(outro_lado.SlavePath());
    ecf.SetTimeOut(2);
    ecf.SetIntervaloAposComando(0);
  }
  ~BancadaECF() {
    ecf.Desativar();
    outro_lado.Finish();
  }
  BancadaECF(const BancadaECF&) = delete;
  BancadaECF& operator=(const BancadaECF&) = delete;
  Driver& D() { return dynamic_cast<Driver&>(ecf.ECF()); }
  // Activates the driver and forgets the commands of the activation.
  void Ativar() {
    if (outro_lado.SlavePath().empty()) throw std::runtime_error(outro_lado.Error());
    ecf.Ativar();
    impressora.EsquecerComandos();
  }
};

}  // namespace orvo::ecf::testing
